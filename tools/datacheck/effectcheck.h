#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform::gpu {
class iDevice;
}

namespace DataCheck {

/**
 * Loads effect files, bitmaps files and the effect lists with the game's own
 * readers: effect files through the particle kit and the game's file source,
 * bitmaps files as the game's loader reads them, textures made on the given
 * device. One particle library serves every file.
 */
class cEffectChecker final {
public:
    explicit cEffectChecker(Platform::gpu::iDevice* device);
    ~cEffectChecker();

    /** Why the effect file of an indexed name would not load; "" when it loads. */
    std::string check(const std::string& name);
    /** Why the bitmaps file of an indexed name would not load; "" when it loads. */
    std::string checkBitmaps(const std::string& name);
    /**
     * One "reason" per problem of an effect list: an entry without a name or
     * file, a file that is not there or does not load or holds no emitter to
     * play; with `names`, a name of the list missing from it.
     */
    std::vector<std::string> checkList(const std::string& list, const std::vector<std::string>* names = nullptr);
    /** The effect names of a list, in list order (none when it does not read). */
    std::vector<std::string> listNames(const std::string& list);

    cEffectChecker(const cEffectChecker&) = delete;
    cEffectChecker& operator=(const cEffectChecker&) = delete;

private:
    /** Loads the effect file; the reason it does not load ("" when it does) and its emitter count. */
    std::string load(const std::string& name, int* emitters);

    struct cState;
    std::unique_ptr<cState> m_state;
};

} // namespace DataCheck
