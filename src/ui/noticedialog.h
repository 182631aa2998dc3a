#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog.h"

class guiText;

/**
 * A message the player acknowledges with the left button: a dialog layout
 * whose "text" node holds the message. The first "%s" of the message shows
 * the name given. A layout that cannot be read leaves the dialog inactive
 * (see cDialog); its owner then goes on as if it had been closed.
 */
class cNoticeDialog : public cDialog {
public:
    static constexpr std::int32_t kTextId = 50;

    explicit cNoticeDialog(const char* layoutFile, const std::wstring& name = std::wstring());

    /** The message as shown; null without a "text" node. */
    const guiText* getText() const { return m_text; }

private:
    /** Owned by the widget manager. */
    guiText* m_text = nullptr;
};
