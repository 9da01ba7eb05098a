# Operations of the word-processor layer that run inside the office. Driven
# from outside, each would take hundreds of calls over the pipe, and a call
# to an office that shows its document waits for the office's own event
# loop; run here, the same work is one call.
#
# The layer writes this file into the office's profile and calls its
# functions by script address with the document as the first argument.

FONT_SIZES = (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10.5, 11, 12, 13, 14, 15, 16, 18,
              20, 22, 24, 26, 28, 32, 36, 40, 44, 48, 54, 60, 66, 72, 80, 88, 96)


def _next_size(size, grow):
    if grow:
        return next((s for s in FONT_SIZES if s > size + 0.01), 0)
    return next((s for s in reversed(FONT_SIZES) if s < size - 0.01), 0)


def step_font_size(document, grow):
    """Word's font steps on the selection, portion by portion (tables are
    left alone); all changes under one layout. Returns how many text
    portions changed; 0 when none could take the step."""
    view = document.getCurrentController().getViewCursor()
    selection = view.getText().createTextCursorByRange(view)
    changes = []
    paragraphs = selection.createEnumeration()
    while paragraphs.hasMoreElements():
        paragraph = paragraphs.nextElement()
        if not paragraph.supportsService("com.sun.star.text.Paragraph"):
            continue
        portions = paragraph.createEnumeration()
        while portions.hasMoreElements():
            portion = portions.nextElement()
            if portion.TextPortionType != "Text":
                continue
            size = _next_size(portion.CharHeight, grow)
            if size:
                changes.append((portion, size))
    if not changes:
        return 0
    document.lockControllers()
    try:
        for portion, size in changes:
            portion.CharHeight = size
    finally:
        document.unlockControllers()
    return len(changes)


g_exportedScripts = (step_font_size,)
