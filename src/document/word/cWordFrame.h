#pragma once

#include "document/word/cWordApplication.h"
#include "document/word/cWordDocument.h"

#include <QString>

#include <memory>
#include <optional>

namespace wordImpl {
struct cFrameState;
} // namespace wordImpl

// A document frame of an interactive instance inside a native X window of
// ours: the office draws only the pages (no menus, toolbars, status bar or
// rulers) into a child window it makes in that window, and the user edits in
// place. Copies share the frame. Sizes are device pixels.
//
// A dead instance does not make the calls of a frame fail where the window
// cannot help it: resizing, focusing and closing then do nothing.
class cWordFrame {
public:
    // The application must have been started interactive on the display the
    // window lives on.
    cWordFrame(const cWordApplication& application, quint64 windowId, int width, int height);

    // Shows the file in place of what was shown (which is closed unsaved).
    // The same failures as cWordDocuments::Open.
    cWordDocument Load(const QString& fileName);
    // The shown document, if any.
    std::optional<cWordDocument> Document() const;
    // Closes the shown document unsaved; the frame stays for the next Load.
    void Close();
    // Closes the document and the frame for good.
    void Dispose();

    void setSize(int width, int height);
    // Gives the office's window the keyboard focus.
    void Focus();
    bool isRunning() const;
    cWordApplication Application() const;

private:
    std::shared_ptr<wordImpl::cFrameState> mState;
};
