/*
 * Keeps one process-wide purchase service and a map from feature names to features it owns. A
 * feature must be added by name before its status or values can change. A status change notifies
 * the installed callback object and, after a completed purchase, an optional hook.
 */
#include "net/inapppurchase.h"

#include "trace.h"

namespace Engine {

namespace {
cInAppPurchase* g_inAppPurchase = nullptr;
}

cInAppPurchase* getInAppPurchaseService()
{
    return g_inAppPurchase;
}

// Takes ownership of service and deletes the previous one. Passing the current pointer again does
// nothing, so it is not deleted; passing null deletes the current service.
void setInAppPurchaseService(cInAppPurchase* service)
{
    if (service == g_inAppPurchase)
        return;
    cInAppPurchase* old = g_inAppPurchase;
    g_inAppPurchase = service;
    // The new pointer is installed before the delete, so during the old service's destructor the
    // getter already returns the new one.
    delete old;
}

cInAppPurchase::~cInAppPurchase() = default;

void cInAppPurchase::addFeature(const std::string& name)
{
    // A duplicate name leaves the existing feature as it is.
    if (m_features.count(name) != 0) {
        trace("[InAppPurchase] Not added feature %s, because there", name.c_str());
        return;
    }
    m_features.emplace(name, std::make_unique<sInAppFeature>());
    trace("[InAppPurchase] Add feature %s", name.c_str());
}

sInAppFeature* cInAppPurchase::getFeature(const std::string& name)
{
    auto it = m_features.find(name);
    return it != m_features.end() ? it->second.get() : nullptr;
}

// The status is stored before the callback check, so it persists even when this returns false.
// Status 1 records the multiplier and runs the hook only if onStatus1 succeeds and hookArgument is
// non-negative, so -1 skips the hook; statuses above 5 return false.
bool cInAppPurchase::setStatusFeature(const std::string& name, uint32_t status, uint32_t multiplier, int hookArgument)
{
    sInAppFeature* feature = getFeature(name);
    if (feature == nullptr) {
        trace("[InAppPurchase] Not set status feature %s, because not exist", name.c_str());
        return false;
    }
    feature->status = status;
    if (m_callback == nullptr) {
        trace("[InAppPurchase] setStatusFeature, ERROR: m_callback == NULL");
        return false;
    }
    switch (status) {
    case 0:
        return true;
    case 1:
        feature->multiplier = multiplier;
        if (!m_callback->onStatus1(name))
            return false;
        if (hookArgument >= 0 && m_purchaseHook != nullptr)
            m_purchaseHook(hookArgument);
        return true;
    case 2:
        return m_callback->onStatus2(name);
    case 3:
        return m_callback->onStatus3(name);
    case 4:
        return m_callback->onStatus4(name);
    case 5:
        return m_callback->onStatus5(name);
    default:
        return false;
    }
}

bool cInAppPurchase::modifyFeature(const std::string& name, const sInAppFeature& values)
{
    sInAppFeature* feature = getFeature(name);
    if (feature == nullptr) {
        trace("[InAppPurchase] Not modified feature %s, because not exist", name.c_str());
        return false;
    }
    // Copies every field except multiplier and fires no callback.
    feature->firstText = values.firstText;
    feature->secondText = values.secondText;
    feature->number = values.number;
    feature->status = values.status;
    feature->wideText = values.wideText;
    return true;
}

} // namespace Engine
