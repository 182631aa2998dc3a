#pragma once

#include <cmath>

/**
 * The full-screen loading bar. This form keeps the visibility and the
 * progress the loaders feed it; it draws nothing yet.
 */
class cProgressBar {
public:
    cProgressBar() = default;
    virtual ~cProgressBar() = default;
    virtual void render() {}

    void setVisible(bool visible) { m_visible = visible; }
    /** value in 0..1, kept as a whole percentage rounded up. */
    void setProgress(float value) { m_lastPercentage = static_cast<int>(std::ceil(value * 100.0f)); }
    void showRandomText() {}
    void refreshLayout() {}

    bool isVisible() const { return m_visible; }
    int getLastPercentage() const { return m_lastPercentage; }

private:
    bool m_visible = true;
    int m_lastPercentage = 0;

public:
    cProgressBar(const cProgressBar&) = delete;
    cProgressBar& operator=(const cProgressBar&) = delete;
};

/** The loading bar; null until the start-up creates it. */
extern cProgressBar* g_progressBar;
