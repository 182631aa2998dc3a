#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog.h"

class guiText;

/**
 * A message the player acknowledges with the left button: a dialog layout
 * whose "text" node holds the message. The first "%s" of the message shows
 * the name given (each "%s" the next of the texts given). A layout that
 * cannot be read leaves the dialog inactive (see cDialog); its owner then
 * goes on as if it had been closed.
 */
class cNoticeDialog : public cDialog {
public:
    static constexpr std::int32_t kTextId = 50;
    /** Tells that the player's files could not be written: why, and where. */
    static constexpr const char* kWriteFailedFile = "common/write_failed.xml";

    explicit cNoticeDialog(const char* layoutFile, const std::wstring& name = std::wstring());
    cNoticeDialog(const char* layoutFile, const std::vector<std::wstring>& texts);

    /**
     * The notice of a write of the per-user folder that the player has not
     * heard of, once (see Engine::takeUntoldWriteFailure, which newCauseOnly
     * is handed to); null when there is nothing to tell or its layout cannot
     * be read.
     */
    static std::unique_ptr<cNoticeDialog> takeWriteFailureNotice(bool newCauseOnly = false);

    /** The message as shown; null without a "text" node. */
    const guiText* getText() const { return m_text; }

private:
    /** Owned by the widget manager. */
    guiText* m_text = nullptr;
};
