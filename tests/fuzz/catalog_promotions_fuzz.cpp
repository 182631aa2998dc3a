// The purchase catalog and the timed promotions on an arbitrary document:
// the same text stands for "common/purchases.xml" and "actions/actions.xml"
// (a per-user file may shadow either). Lookups, key translations, a sale's
// bonus and the promotions' frames, saves and restores may not crash,
// whatever the keys, amounts, percents, times and stored finish times say.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <list>
#include <string>

#include "app/purchases.h"
#include "engine/xml/memfiles.h"
#include "menus/bonusactionsmanager.h"
#include "profile.h"
#include "resource/resourcemanager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    test::cMemFileManager files;
    files.add(cPurchases::kFile, text);
    files.add(cBonusActionsManager::kFileName, text);
    Engine::cResourceManager resources;
    Engine::cProfile::clearValues();
    // Stored values as a damaged profile could hold them.
    Engine::cProfile::setLongLong("bonus_action_countdown", static_cast<std::int64_t>(size) * 1000003 - 7);
    Engine::cProfile::setLongLong("bonus_effective_defence_countdown", std::numeric_limits<std::int64_t>::min());
    Engine::cProfile::setInt("is_active_bonus_action", static_cast<int>(size % 2));
    Engine::cProfile::setInt("finish_missions_count", static_cast<int>(size % 7));
    {
        cBonusActionsManager manager;
        g_bonusActionsManager = &manager;
        cPurchases purchases;
        for (int frame = 0; frame < 3; ++frame) {
            manager.updateAll(0.5f);
            std::list<std::string> keys;
            purchases.listPurchaseKeys(keys);
            for (const std::string& key : keys) {
                (void)purchases.getPurchase(purchases.resolveKey(key, "B"));
                (void)purchases.resolveKey(key, key);
            }
            (void)purchases.getPurchase("");
        }
        manager.scheduleRemoval(cBonusActionsManager::kBonusAction);
        manager.saveAll();
        manager.restoreAll();
        manager.updateAll(0.5f);
        g_bonusActionsManager = nullptr;
    }
    Engine::cProfile::clearValues();
    return 0;
}
