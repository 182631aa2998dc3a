#include "net/inapppurchase.h"
#include "trace.h"

namespace Engine {

cDummyInAppPurchase::cDummyInAppPurchase()
{
    trace("(cDummyInAppPurchase::cDummyInAppPurchase) Instance of type 'cDummyInAppPurchase' was created.");
}

cDummyInAppPurchase::~cDummyInAppPurchase()
{
    trace("(cDummyInAppPurchase::~cDummyInAppPurchase) Instance of type 'cDummyInAppPurchase' was removed.");
}

void cDummyInAppPurchase::requestProductData()
{
    trace("(cDummyInAppPurchase::requestProductData)");
}

void cDummyInAppPurchase::restoreTransactions()
{
    trace("(cDummyInAppPurchase::restoreTransactions)");
}

bool cDummyInAppPurchase::buyFeature(const std::string& name)
{
    trace("(cDummyInAppPurchase::buyFeature)");
    // With no store behind it, a purchase completes at once; an unknown
    // feature is only traced by the status change.
    setStatusFeature(name, 1, 1, -1);
    return true;
}

bool cDummyInAppPurchase::buyFeatureWithMultiplier(const std::string& name, uint32_t)
{
    trace("(cDummyInAppPurchase::buyFeatureWithMultiplier)");
    setStatusFeature(name, 1, 1, -1);
    return true;
}

bool cDummyInAppPurchase::isAvailable()
{
    trace("(cDummyInAppPurchase::isAvailable)");
    return true;
}

} // namespace Engine
