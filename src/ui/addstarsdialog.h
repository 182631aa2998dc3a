#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog.h"

class guiText;

/**
 * Announces a number of stars with the text of "common/addstarsdialog.xml",
 * whose first "%d" shows the number. The layout is read when the dialog is
 * shown and dropped when it is hidden, so a hidden dialog holds no widgets;
 * a click on the left button (or a back request without a right button)
 * hides it.
 */
class cAddStarsDialog : public cDialog {
public:
    static constexpr const char* kFileName = "common/addstarsdialog.xml";
    static constexpr std::int32_t kTextId = 100;

    cAddStarsDialog();
    ~cAddStarsDialog() override;

    /** True in the frame the left button hid the dialog. */
    bool update(float dt) override;
    /**
     * On: the base show, then the layout is read unless it is loaded (its
     * widgets thus miss that show) and the text shows the current number.
     * Off: the base show, then the widgets go.
     */
    void show(bool on) override;

    void setStars(std::int32_t count) { m_stars = count; }
    std::int32_t getStars() const { return m_stars; }
    bool isLoaded() const { return m_loaded; }
    guiText* getText() const { return m_text; }

private:
    void loadLayout();

    /** Owned by the manager. */
    guiText* m_text = nullptr;
    std::string m_template;
    std::int32_t m_stars = 0;
    bool m_loaded = false;
};

/** The one add-stars dialog; created during the start-up, null before. */
extern cAddStarsDialog* g_addStarsDialog;
