#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Engine {

/**
 * Told of a feature's status change; each operation gets the feature's name and
 * answers whether the change was taken. Status 1 means the feature was bought.
 */
class iInAppPurchaseListener {
public:
    virtual ~iInAppPurchaseListener() = default;
    /** Status 1: bought. */
    virtual bool onStatus1(const std::string& feature) = 0;
    virtual bool onStatus2(const std::string& feature) = 0;
    virtual bool onStatus4(const std::string& feature) = 0;
    virtual bool onStatus3(const std::string& feature) = 0;
    virtual bool onStatus5(const std::string& feature) = 0;
};

/** One purchasable feature. */
struct sInAppFeature {
    uint32_t status = 0; ///< 0 to 5; 1 once bought
    std::string firstText;
    std::string secondText;
    double number = 0.0;
    std::wstring wideText = L"unknow";
    uint32_t multiplier = 0; ///< set when the status becomes 1
};

/**
 * The store front: purchasable features by name with their status, and the
 * store operations a platform store implements. Status changes go to the listener.
 */
class cInAppPurchase {
public:
    using PurchaseHook = void (*)(int);

    cInAppPurchase() = default;
    virtual ~cInAppPurchase();

    /** Asks the store for the registered features' product data. */
    virtual void requestProductData() = 0;
    /** Asks the store to report earlier purchases again. */
    virtual void restoreTransactions() = 0;
    /** Polled by the message loop whenever it is idle. */
    virtual void update() {}
    /** Buys a feature; true when the purchase was started. */
    virtual bool buyFeature(const std::string& name) = 0;
    /** Buys a feature a number of times; true when the purchase was started. */
    virtual bool buyFeatureWithMultiplier(const std::string& name, uint32_t multiplier) = 0;
    /** Whether purchases can be made. */
    virtual bool isAvailable() { return m_available; }
    /** Registers a feature with initial values; an existing one is kept unchanged. */
    virtual void addFeature(const std::string& name);
    /** The feature registered under the name, or null. */
    virtual sInAppFeature* getFeature(const std::string& name);
    /**
     * Stores a status and tells the listener. Status 1 also stores the multiplier
     * and, when hookArgument >= 0 and a purchase hook is set, calls the hook.
     * @return the listener's answer; false for an unknown feature, without a
     *         listener, or for a status above 5
     */
    virtual bool setStatusFeature(const std::string& name, uint32_t status, uint32_t multiplier, int hookArgument);
    /** Copies texts, number and status (not the multiplier); false for an unknown feature. */
    virtual bool modifyFeature(const std::string& name, const sInAppFeature& values);

    /** The listener is not owned; null for none. */
    void setCallback(iInAppPurchaseListener* listener) { m_callback = listener; }
    void setPurchaseHook(PurchaseHook hook) { m_purchaseHook = hook; }

    cInAppPurchase(const cInAppPurchase&) = delete;
    cInAppPurchase& operator=(const cInAppPurchase&) = delete;

protected:
    std::map<std::string, std::unique_ptr<sInAppFeature>> m_features;
    iInAppPurchaseListener* m_callback = nullptr;
    PurchaseHook m_purchaseHook = nullptr;
    bool m_available = false;
};

/** The store on platforms without one: every purchase completes at once. */
class cDummyInAppPurchase final : public cInAppPurchase {
public:
    cDummyInAppPurchase();
    ~cDummyInAppPurchase() override;

    void requestProductData() override;
    void restoreTransactions() override;
    bool buyFeature(const std::string& name) override;
    bool buyFeatureWithMultiplier(const std::string& name, uint32_t multiplier) override;
    bool isAvailable() override;
};

/** The engine's in-app purchase service, or null. */
cInAppPurchase* getInAppPurchaseService();
/** Deletes the service held (if any) and keeps the given one; null clears it. */
void setInAppPurchaseService(cInAppPurchase* service);

} // namespace Engine
