/*
 * Builds a dialog from a payment layout file and adds two buttons, SMS and card, whose ids become
 * the dialog's result.
 */
#include "ui/selectpaymentmethod.h"

#include "gui/buttonex.h"
#include "gui/manager.h"

#include "safeguards.h"

cSelectPaymentMethod::cSelectPaymentMethod() { load(); }

cSelectPaymentMethod::~cSelectPaymentMethod() = default;

void cSelectPaymentMethod::load()
{
    const Engine::iXML* document = openLayout(kFileName);
    if (document == nullptr)
        return;
    cDialog::load(*document);
    m_smsButton = new guiButtonEx(kSmsId, document, "btn_pay_by_SMS");
    m_cardButton = new guiButtonEx(kCardId, document, "btn_pay_by_CARD");
    // Placed at the dialog's origin like the layout's own buttons.
    addObject(m_smsButton);
    addObject(m_cardButton);
    // The layout is closed only after both buttons have read their nodes from it.
    closeLayout(kFileName);
}
