#pragma once

#include <string>
#include <vector>

namespace Engine {
class iFileManager;
}

namespace DataCheck {

/**
 * Checks the purchase catalog and the data of the bank family as their
 * readers use them: "common/purchases.xml" has unique keys, each with the
 * currency "stars" or "coins" and an amount of at least 1, and groups whose
 * keys lead to payments; the promotions of "actions/actions.xml" name a kind
 * that runs, with "condition" and "action", times above 0 and delays in
 * order; "bank/bank.xml" has the named children its dialog and pages use,
 * conversions of a known type that take more than 0, and packs whose keys
 * resolve through the payments group "B"; the next-missions dialog, whose
 * "buyWorldMissions%d" keys must resolve for every world, and the beginners
 * pack have their children. A file that is absent is not checked. Returns
 * one "file: element: fault" line per problem; the file manager must exist.
 */
std::vector<std::string> checkBankData(Engine::iFileManager& files);

} // namespace DataCheck
