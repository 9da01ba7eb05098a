# Sourced by test.sh: an Xvfb display server for the test programs that show
# the office inside a window. Only they get its display (through
# SORVAND_TEST_DISPLAY, which they turn into DISPLAY); every other program
# keeps the offscreen platform. The server is stopped by its PID, never by name.

xvfb_pid=""
xvfb_fifo=""

xvfb_start() {
  if ! command -v Xvfb >/dev/null; then
    echo "xvfb: Xvfb is not installed; the document view's tests will skip" >&2
    return 0
  fi
  xvfb_fifo=$(mktemp -u "${TMPDIR:-/tmp}/sorvand-xvfb-XXXXXX")
  mkfifo "$xvfb_fifo"
  # -displayfd picks a free display and writes its number to fd 3.
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$xvfb_fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  local number=""
  if ! read -r -t 20 number <"$xvfb_fifo" || [ -z "$number" ]; then
    echo "xvfb: the display server did not start; the document view's tests will skip" >&2
    xvfb_stop
    return 0
  fi
  export SORVAND_TEST_DISPLAY=":$number"
}

xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
  if [ -n "$xvfb_fifo" ]; then
    rm -f "$xvfb_fifo"
    xvfb_fifo=""
  fi
  unset SORVAND_TEST_DISPLAY
}
