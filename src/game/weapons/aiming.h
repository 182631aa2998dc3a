#pragma once

#include <string>

class cCannon;

/**
 * How a cannon decides, between salvos, whether it is aimed at its target,
 * and how its turret turns meanwhile. Strategies never pick targets: the
 * carrier hands its cannon one.
 */
class cAimingBase {
public:
    explicit cAimingBase(cCannon* cannon) : m_cannon(cannon) {}
    virtual ~cAimingBase() = default;

    /** One step of dt seconds; whether the cannon counts as aimed. */
    virtual bool select(const float& dt) = 0;

    cAimingBase(const cAimingBase&) = delete;
    cAimingBase& operator=(const cAimingBase&) = delete;

protected:
    cCannon* m_cannon;
};

/** A free turret: turns towards the aim and is aimed within one degree of it. */
class cRadiusAiming : public cAimingBase {
public:
    static constexpr const wchar_t* kName = L"radius";
    using cAimingBase::cAimingBase;
    bool select(const float& dt) override;
};

/**
 * A gun fixed to its carrier's facing: aimed while the target lies inside
 * the half sector and the attack radius. The bearing is compared with the
 * facing as it stands, not brought into one turn, so a target just across
 * the half turn from the facing counts as outside.
 */
class cSectorAiming : public cAimingBase {
public:
    static constexpr const wchar_t* kName = L"sector";
    using cAimingBase::cAimingBase;
    bool select(const float& dt) override;
};

/** A gun fixed to its carrier's facing that is always aimed. */
class cSauAiming : public cAimingBase {
public:
    static constexpr const wchar_t* kName = L"sau";
    using cAimingBase::cAimingBase;
    bool select(const float& dt) override;
};

/** The strategy of an "aiming_type" (matched exactly) for the cannon; null for any other name. */
cAimingBase* createAiming(const std::string& type, cCannon* cannon);
