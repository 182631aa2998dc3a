#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace Engine {
class iXML;
}

/** One pack for sale: the price text, what it gives and the bonus of a running promotion. */
struct cPurchaseRecord {
    std::wstring defaultPrice;
    /** The price handed to callers; filled from the default price by the lookup. */
    std::wstring price;
    /** 1 stars, 2 coins. */
    std::int32_t currency = 2;
    std::int32_t amount = 1;
    std::int32_t bonus = 0;
};

/**
 * The packs of coins and stars the game can offer, read once from
 * "common/purchases.xml", and named groups translating purchase keys. A
 * missing file leaves the catalog empty. While a sale promotion runs, each
 * looked-up record carries its bonus.
 */
class cPurchases {
public:
    static constexpr const char* kFile = "common/purchases.xml";

    cPurchases();
    ~cPurchases();

    /** The record of the key (a default one is added for an unknown key), its price filled in. */
    cPurchaseRecord getPurchase(const std::string& key);
    /** The group's destination for the key, or the key itself. */
    const std::string& resolveKey(const std::string& key, const std::string& group) const;
    void load(const Engine::iXML& document);
    /** Every purchase key, in key order; the list is emptied first. */
    void listPurchaseKeys(std::list<std::string>& keys) const;
    /** The bonus of a running sale: amount x percent / 100 truncated toward zero, held within 32 bits. */
    static std::int32_t computeBonus(std::int32_t amount, float percent);

    const std::map<std::string, cPurchaseRecord>& getPayments() const { return m_payments; }

    cPurchases(const cPurchases&) = delete;
    cPurchases& operator=(const cPurchases&) = delete;

private:
    std::map<std::string, cPurchaseRecord> m_payments;
    std::map<std::string, std::map<std::string, std::string>> m_groups;
};

/** The one catalog; null until the start-up creates it. */
extern cPurchases* g_purchases;
