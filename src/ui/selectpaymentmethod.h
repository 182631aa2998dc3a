#pragma once

#include <cstdint>

#include "ui/dialog.h"

/**
 * A choice between paying by SMS (id 100) and by card (id 101), read from
 * "game/payment_method.xml"; the clicked id is the dialog's result.
 */
class cSelectPaymentMethod : public cDialog {
public:
    static constexpr const char* kFileName = "game/payment_method.xml";
    static constexpr std::int32_t kSmsId = 100;
    static constexpr std::int32_t kCardId = 101;

    cSelectPaymentMethod();
    ~cSelectPaymentMethod() override;

    /** The base layout and the two payment buttons, when the file exists. */
    void load();

    guiButtonEx* getSmsButton() const { return m_smsButton; }
    guiButtonEx* getCardButton() const { return m_cardButton; }

private:
    /** Owned by the manager. */
    guiButtonEx* m_cardButton = nullptr;
    guiButtonEx* m_smsButton = nullptr;
};
