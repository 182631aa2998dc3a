#pragma once

#include <memory>
#include <string>

namespace DataCheck {

/**
 * Loads effect files with the particle kit on a device that draws nothing,
 * decoding every embedded frame. One library serves every file.
 */
class cEffectChecker final {
public:
    cEffectChecker();
    ~cEffectChecker();

    /** Why the effect file of an indexed name would not load; "" when it loads. */
    std::string check(const std::string& name);

    cEffectChecker(const cEffectChecker&) = delete;
    cEffectChecker& operator=(const cEffectChecker&) = delete;

private:
    struct cState;
    std::unique_ptr<cState> m_state;
};

} // namespace DataCheck
