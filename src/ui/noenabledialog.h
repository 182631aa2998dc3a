#pragma once

#include <cstdint>

#include "gui/templatedialog.h"

/** A notice with one "ok" button that closes it. */
class cNoenableDialog : public cTemplateDialog {
public:
    /** Loaded from the node; null leaves it empty. */
    explicit cNoenableDialog(const Engine::iXML* node);

    /** The dialog's own id when a child was clicked, else 0. */
    std::int32_t update(float dt) override;
};
