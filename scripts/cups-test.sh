# A CUPS scheduler with a PDF printer queue for the printing tests. Source
# this file, then call cups_start (exports SORVAND_TEST_PRINTER and
# SORVAND_TEST_PRINT_OUT when a queue is ready) and cups_stop.

cups_pid=""

# lpstat -r exits 0 either way; its words tell.
cups_running() {
  lpstat -r 2>/dev/null | grep -q "is running"
}

cups_start() {
  if [ "$(id -u)" -ne 0 ] || ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
    echo "cups-test: no CUPS scheduler for the printing tests (needs root and the cups packages)" >&2
    return 0
  fi
  if ! cups_running; then
    mkdir -p /run/cups
    # In the foreground, so that its PID is ours to stop; a scheduler that
    # was already running belongs to the machine and is left alone.
    cupsd -f >/dev/null 2>&1 &
    cups_pid=$!
    local i
    for i in $(seq 1 50); do
      cups_running && break
      sleep 0.2
    done
  fi
  # The scheduler answers status requests before it takes administration ones.
  local tries
  for tries in $(seq 1 20); do
    lpstat -p SorvandPDF >/dev/null 2>&1 && break
    lpadmin -p SorvandPDF -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E >/dev/null 2>&1 || sleep 0.5
  done
  if ! lpstat -p SorvandPDF >/dev/null 2>&1; then
    echo "cups-test: the PDF queue could not be added" >&2
    return 0
  fi
  export SORVAND_TEST_PRINTER=SorvandPDF
  SORVAND_TEST_PRINT_OUT="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
  export SORVAND_TEST_PRINT_OUT
}

cups_stop() {
  if [ -n "$cups_pid" ]; then
    kill "$cups_pid" 2>/dev/null || true
    wait "$cups_pid" 2>/dev/null || true
    cups_pid=""
  fi
}
