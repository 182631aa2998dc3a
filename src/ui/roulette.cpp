/*
 * Runs a prize wheel: load() builds evenly spaced sectors, the spin button, the wheel image and
 * the arrows from the wheel node, and fillChest() picks a chest from the prizes document, sets
 * some arrows running and scatters its prizes over random empty sectors. Once startSpin() has
 * given each running arrow a random speed, update() turns the arrows each frame until all have
 * stopped, then grants and removes the prize under each one. m_running holds raw pointers into
 * m_arrows, so it is emptied whenever the arrows are rebuilt. cRouletteView wraps the wheel in a
 * template dialog read from its own layout file.
 */
#include "ui/roulette.h"

#include <algorithm>
#include <cmath>

#include "crtrand.h"
#include "gfx/sprite.h"
#include "gfx/xmlvalues.h"
#include "gui/buttonex.h"
#include "gui/manager.h"
#include "mathutil.h"
#include "resource/resourcemanager.h"
#include "trace.h"
#include "ui/suppliescontrol.h"
#include "xml.h"

#include "safeguards.h"

namespace {

constexpr float kFullTurn = 360.0f;
// The drawing's own rounding of pi.
constexpr float kDegreesToRadians = 3.14f / 180.0f;

// Null when there is no resource manager, so callers must cope with a missing document.
Engine::iXML* requestXml(const char* name)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::s_instance;
    return resources != nullptr ? resources->getXML(name) : nullptr;
}

// Releases by name only for a document that was actually obtained, so a failed request is never
// released.
void releaseXml(const char* name, const Engine::iXML* document)
{
    if (document != nullptr)
        if (Engine::iResourceManager* resources = Engine::iResourceManager::s_instance)
            resources->releaseResource(name);
}

} // namespace

cPrize::cPrize() = default;

cPrize::~cPrize() = default;

void cPrize::draw(float x, float y, float angle)
{
    if (m_image)
        m_image->draw(x, y, angle, 1.0f, 0.0f);
}

void cPrize::setImage(std::unique_ptr<gfxSprite> image) { m_image = std::move(image); }

cRoulette::cRoulette() : m_prizes(requestXml(kPrizesFile)) {}

// Prizes go before the prizes document they were read from is released.
cRoulette::~cRoulette()
{
    clearPrizes();
    releaseXml(kPrizesFile, m_prizes);
}

void cRoulette::load(const Engine::iXML& node)
{
    // Only a pointer is kept: the node must outlive this wheel.
    m_wheelNode = &node;
    gfxReadFloat(node, L"distance_to_sectors", m_distanceToSectors);
    gfxReadInt(node, L"sectors_count", m_sectorsCount);
    // Zero or negative counts would divide the full turn by nothing or give no sectors.
    if (m_sectorsCount < 1) {
        Engine::trace("(WW) Roulette: sectors_count %d is below 1; the wheel has one sector.", m_sectorsCount);
        m_sectorsCount = 1;
    }
    // Prizes and running arrows are cleared before the sectors they sit on are thrown away.
    clearPrizes();
    m_sectors.clear();
    // Each sector sits at the middle of its span: with 12 sectors the span is 30, so sector 0 is
    // at 15 and sector 1 at 45 degrees.
    const float span = kFullTurn / static_cast<float>(m_sectorsCount);
    for (std::int32_t i = 0; i < m_sectorsCount; ++i) {
        sSector sector;
        sector.index = i;
        sector.angle = static_cast<float>(i) * span + span / 2.0f;
        sector.position = Engine::cVector2(m_distanceToSectors, 0.0f).rotate(-sector.angle);
        m_sectors.push_back(std::move(sector));
    }
    // A new button manager replaces any earlier one on every load; the spin button is added only
    // when its node exists.
    m_buttons = std::make_unique<guiManager>();
    if (Engine::xmlChild(&node, "btnrunroulette") != nullptr)
        m_buttons->addObject(new guiButtonEx(kSpinButton, &node, "btnrunroulette"));
    if (const Engine::iXML* arrows = Engine::xmlChild(&node, "arrows"))
        loadArrows(*arrows);
}

// The wheel image is replaced only when an "image" child exists; otherwise the earlier one stays
// and sets halfWheel.
void cRoulette::loadArrows(const Engine::iXML& arrows)
{
    // The running list points into m_arrows, so it must be emptied before the arrows it points at
    // are destroyed.
    m_running.clear();
    m_arrows.clear();
    if (Engine::xmlChild(&arrows, "image") != nullptr)
        m_wheelImage = std::make_unique<gfxSprite>(&arrows, "image");
    const std::int32_t halfWheel = m_wheelImage ? m_wheelImage->getScaledWidth() / 2 : 0;
    Engine::iXML* child = nullptr;
    std::string name;
    for (std::size_t i = 0; arrows.getChildAt(i, child, &name); ++i) {
        // The "image" child is the wheel itself, and a child without its own "image" cannot be
        // drawn, so neither becomes an arrow.
        if (child == nullptr || name == "image" || Engine::xmlChild(child, "image") == nullptr)
            continue;
        auto arrow = std::make_unique<sArrow>();
        arrow->image = std::make_unique<gfxSprite>(child, "image");
        // The arrow turns about the wheel's centre, the middle of its foot.
        const gfxIntPair pivot = arrow->image->getHotspot();
        // Moved wide and held at the int limits: hotspots and sizes from data may lie near them.
        arrow->image->setHotspot({Engine::truncateToInt(static_cast<double>(pivot.x) - halfWheel),
                                  Engine::truncateToInt(static_cast<double>(pivot.y) + arrow->image->getScaledHeight() / 2)});
        // Keys missing from the node leave the sArrow defaults in place.
        gfxReadInt(*child, L"min_arrow_speed", arrow->minSpeed);
        gfxReadInt(*child, L"max_arrow_speed", arrow->maxSpeed);
        gfxReadFloat(*child, L"slow_coof", arrow->slowCoefficient);
        gfxReadBool(*child, L"clockwise", arrow->clockwise);
        m_arrows.push_back(std::move(arrow));
    }
}

// The arrows themselves and the sectors stay; only prizes, the running list and the spin flag go.
void cRoulette::clearPrizes()
{
    m_spinning = false;
    for (sSector& sector : m_sectors)
        sector.prize.reset();
    m_running.clear();
}

// Any chest name not found, including an empty one, leaves an empty wheel and no chest name, so
// startSpin() uses up no supply.
void cRoulette::fillChest(const std::string& name)
{
    clearPrizes();
    // The chests are looked up in the prizes document opened by the constructor.
    const Engine::iXML* chests = Engine::xmlChild(m_prizes, "chests");
    const Engine::iXML* chest = name.empty() ? nullptr : Engine::xmlChild(chests, name);
    if (chest == nullptr) {
        // Nothing of another kind may be used up by the spin button.
        m_chestName.clear();
        return;
    }
    m_chestName = name;
    // The chest's "arrows" value sets how many of the loaded arrows run, taken from the front:
    // with 3 arrows and a count of 2, arrows 0 and 1 run; 0 or a negative count runs none.
    std::int32_t count = 0;
    gfxReadInt(*chest, L"arrows", count);
    for (std::size_t i = 0; i < m_arrows.size() && static_cast<std::int64_t>(i) < count; ++i) {
        sArrow& arrow = *m_arrows[i];
        // Each running arrow starts at a random whole degree, 0 to 359, and stands still until a
        // spin.
        arrow.angle = static_cast<float>(Engine::crtRand() % 360);
        arrow.speed = 0.0f;
        m_running.push_back(&arrow);
    }
    Engine::iXML* child = nullptr;
    // Every child of the chest is offered as a prize; unknown ones come back null and placePrize()
    // drops them.
    for (std::size_t i = 0; chest->getChildAt(i, child); ++i)
        if (child != nullptr)
            placePrize(createPrize(*child));
}

void cRoulette::placePrize(std::unique_ptr<cPrize> prize)
{
    if (!prize)
        return;
    // Prizes beyond the number of empty sectors are destroyed here when the function returns.
    const auto empty = static_cast<std::int32_t>(std::count_if(m_sectors.begin(), m_sectors.end(), [](const sSector& s) { return !s.prize; }));
    if (empty == 0)
        return;
    // r picks the r-th empty sector in order: with empty sectors 2, 5 and 9 and r = 1, the walk
    // skips 2 and the prize lands on 5.
    std::int32_t r = Engine::crtRand() % empty;
    for (sSector& sector : m_sectors) {
        if (sector.prize)
            continue;
        if (r-- == 0) {
            sector.prize = std::move(prize);
            return;
        }
    }
}

// Only "stars" (with "star_count") and "rashodka" (drawn with the "repair" sprite) make prizes; a
// prize whose sprite node is missing is discarded.
std::unique_ptr<cPrize> cRoulette::createPrize(const Engine::iXML& node) const
{
    std::string name;
    gfxReadString(node, L"name", name);
    std::unique_ptr<cPrize> prize;
    const char* imageNode = nullptr;
    if (name == "stars") {
        std::int32_t stars = 0;
        gfxReadInt(node, L"star_count", stars);
        prize = std::make_unique<cPrizeStars>(stars);
        imageNode = "stars";
    } else if (name == "rashodka") {
        prize = std::make_unique<cPrizeRepair>();
        imageNode = "repair";
    } else {
        return nullptr;
    }
    const Engine::iXML* sprites = Engine::xmlChild(m_prizes, "sprites");
    if (Engine::xmlChild(sprites, imageNode) == nullptr)
        return nullptr;
    prize->setImage(std::make_unique<gfxSprite>(sprites, imageNode));
    return prize;
}

// The guard makes a second press during a spin do nothing.
void cRoulette::startSpin()
{
    if (m_spinning)
        return;
    m_spinning = true;
    // With no chest name the type is kTypeCount, which fails the check below and uses up nothing.
    const std::int32_t type = m_chestName.empty() ? cSuppliesControl::kTypeCount : getSupplyType(m_chestName);
    // No chest left: the count stays at 0.
    if (type < cSuppliesControl::kTypeCount && getSupplyCount(type) > 0)
        addSupplyCount(type, -1);
    for (sArrow* arrow : m_running) {
        // Wide: speeds from data near the int limits must not overflow.
        const std::int64_t range = std::int64_t{arrow->maxSpeed} - arrow->minSpeed;
        // The speed is minSpeed plus a random part below the range: min 200 and max 500 give 200
        // to 499; a max at or below the min gives exactly min.
        arrow->speed = static_cast<float>(range > 0 ? arrow->minSpeed + Engine::crtRand() % range : arrow->minSpeed);
    }
}

// With no running arrows this returns false at once, so update() stops the spin in the same frame
// it starts.
bool cRoulette::turnArrows(float dt)
{
    bool turning = false;
    for (sArrow* arrow : m_running) {
        if (arrow->speed <= 0.0f)
            continue;
        turning = true;
        // Angles are in degrees and speeds in degrees per second: speed 300 with dt 0.5 turns the
        // arrow by 150.
        arrow->angle += (arrow->clockwise ? 1.0f : -1.0f) * arrow->speed * dt;
        // A brake that never slows would spin for ever: the arrow stops here.
        arrow->speed = arrow->slowCoefficient > 0.0f ? arrow->speed - arrow->slowCoefficient * dt : 0.0f;
    }
    return turning;
}

// The angle is folded into 0 to 360 and divided by the sector span: with 12 sectors, -30 becomes
// 330 and gives sector 11, and 725 becomes 5 and gives sector 0.
std::int32_t cRoulette::sectorAt(float angle) const
{
    // An arrow run to infinity by its data points nowhere in particular: sector 0.
    float a = std::isfinite(angle) ? std::fmod(angle, kFullTurn) : 0.0f;
    if (a < 0.0f)
        a += kFullTurn;
    const auto i = static_cast<std::int32_t>(a / (kFullTurn / static_cast<float>(m_sectorsCount)));
    // A tiny negative angle comes back as exactly 360.
    return std::clamp(i, 0, m_sectorsCount - 1);
}

// When two arrows stop on one sector, the first grants and removes the prize and the second finds
// none.
void cRoulette::stopArrows()
{
    m_spinning = false;
    for (const sArrow* arrow : m_running) {
        const std::int32_t i = sectorAt(arrow->angle);
        if (i < 0 || i >= static_cast<std::int32_t>(m_sectors.size()))
            continue;
        if (std::unique_ptr<cPrize>& prize = m_sectors[static_cast<std::size_t>(i)].prize) {
            prize->grant();
            prize.reset();
        }
    }
}

// The spin starts only on the frame the button manager reports the spin button; once spinning, the
// wheel turns until every arrow has stopped and then pays out.
void cRoulette::update(float dt)
{
    if (m_buttons && m_buttons->update(dt) == kSpinButton && !m_spinning)
        startSpin();
    if (!m_spinning)
        return;
    if (!turnArrows(dt))
        stopArrows();
}

// Prizes are drawn first, then running arrows, then the wheel image over them, then the buttons on
// top; idle arrows are not drawn.
void cRoulette::render()
{
    for (sSector& sector : m_sectors)
        if (sector.prize)
            sector.prize->draw(sector.position.x, sector.position.y, (sector.angle + 90.0f) * kDegreesToRadians);
    for (const sArrow* arrow : m_running)
        if (arrow->image)
            arrow->image->draw(arrow->image->getPosition().x, arrow->image->getPosition().y, arrow->angle * kDegreesToRadians, 1.0f, 0.0f);
    if (m_wheelImage)
        m_wheelImage->drawSelf();
    if (m_buttons)
        m_buttons->render();
}

std::int32_t cRoulette::countPrizes() const
{
    return static_cast<std::int32_t>(std::count_if(m_sectors.begin(), m_sectors.end(), [](const sSector& s) { return s.prize != nullptr; }));
}

// m_layout is declared before m_roulette, so the document is requested before the wheel is built
// and loaded from it.
cRouletteView::cRouletteView() : m_layout(requestXml(kLayoutFile)), m_roulette(std::make_unique<cRoulette>())
{
    load(m_layout);
}

cRouletteView::~cRouletteView()
{
    // The wheel keeps a pointer to its node in the layout document, so it is destroyed before that
    // document is released.
    m_roulette.reset();
    releaseXml(kLayoutFile, m_layout);
}

void cRouletteView::load(const Engine::iXML* node)
{
    // Without "roulette_back" neither the dialog nor the wheel is loaded.
    const Engine::iXML* back = Engine::xmlChild(node, "roulette_back");
    if (back == nullptr)
        return;
    cTemplateDialog::load(back);
    if (const Engine::iXML* wheel = Engine::xmlChild(node, "roulette"))
        m_roulette->load(*wheel);
}

void cRouletteView::setChest(const std::string& name) { m_roulette->fillChest(name); }

std::int32_t cRouletteView::update(float dt)
{
    const std::int32_t id = cTemplateDialog::update(dt);
    // A disabled dialog passes on the base result without driving the wheel.
    if (!isEnabled())
        return id;
    // The close id is compared only when the close child exists, so a missing child never matches.
    if (id != 0 && getChild("close") != nullptr && id == getChildId("close")) {
        m_roulette->clearPrizes();
        close();
    }
    // The wheel is still updated on the frame the dialog closes.
    m_roulette->update(dt);
    return id;
}

void cRouletteView::render()
{
    cTemplateDialog::render();
    m_roulette->render();
}
