#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/templatedialog.h"
#include "vector2.h"

class gfxSprite;
class guiManager;
namespace Engine {
class iXML;
}

/** A prize on a roulette sector: its picture, and what the player gets when an arrow stops on it. */
class cPrize {
public:
    cPrize();
    virtual ~cPrize();
    /** The picture at (x, y), turned by the angle in radians, scale 1. */
    virtual void draw(float x, float y, float angle);
    virtual void grant() = 0;
    /** Takes the picture, replacing the previous one. */
    void setImage(std::unique_ptr<gfxSprite> image);
    gfxSprite* getImage() const { return m_image.get(); }

    cPrize(const cPrize&) = delete;
    cPrize& operator=(const cPrize&) = delete;

private:
    std::unique_ptr<gfxSprite> m_image;
};

/** Stars; granting them is not wired to the balance yet and does nothing. */
class cPrizeStars : public cPrize {
public:
    explicit cPrizeStars(std::int32_t count) : m_starCount(count) {}
    void grant() override {}
    std::int32_t getStarCount() const { return m_starCount; }

private:
    std::int32_t m_starCount;
};

/** A repair supply; granting it is not wired to the supplies yet and does nothing. */
class cPrizeRepair : public cPrize {
public:
    void grant() override {}
};

/**
 * The wheel of the roulette: sectors around a centre, some with prizes, and
 * the arrows a chest sets spinning. Each spin uses up one chest; an arrow
 * slows down and the prize of the sector it stops over is granted and goes.
 */
class cRoulette {
public:
    static constexpr const char* kPrizesFile = "shop_extended/roulette/chests_and_prizes.xml";
    static constexpr std::int32_t kSpinButton = 1;

    struct sArrow {
        std::unique_ptr<gfxSprite> image;
        float angle = 0.0f;
        float speed = 0.0f;
        std::int32_t minSpeed = 0;
        std::int32_t maxSpeed = 0;
        float slowCoefficient = 0.0f;
        bool clockwise = false;
    };
    struct sSector {
        std::unique_ptr<cPrize> prize;
        std::int32_t index = 0;
        Engine::cVector2 position;
        float angle = 0.0f;
    };

    /** Empty, not spinning; opens the prizes document. */
    cRoulette();
    ~cRoulette();

    /** Sectors, the spin button, the wheel image and the arrows from the wheel node. */
    void load(const Engine::iXML& node);
    /** Empties the wheel and fills it with the arrows and prizes of that chest. */
    void fillChest(const std::string& name);
    /** Puts the prize into a random empty sector; with none empty the prize goes. */
    void placePrize(std::unique_ptr<cPrize> prize);
    /** The prize of a prize node; null for an unknown name or a missing picture. */
    std::unique_ptr<cPrize> createPrize(const Engine::iXML& node) const;
    void clearPrizes();
    /** Uses up a chest and sets the running arrows going; nothing while they turn. */
    void startSpin();
    void update(float dt);
    void render();

    /** The sector under an arrow angle in degrees (either sign). */
    std::int32_t sectorAt(float angle) const;

    bool isSpinning() const { return m_spinning; }
    std::int32_t getSectorsCount() const { return m_sectorsCount; }
    float getDistanceToSectors() const { return m_distanceToSectors; }
    const std::vector<sSector>& getSectors() const { return m_sectors; }
    const std::vector<std::unique_ptr<sArrow>>& getArrows() const { return m_arrows; }
    const std::vector<sArrow*>& getRunningArrows() const { return m_running; }
    const std::string& getChestName() const { return m_chestName; }
    guiManager* getButtons() const { return m_buttons.get(); }
    std::int32_t countPrizes() const;

    cRoulette(const cRoulette&) = delete;
    cRoulette& operator=(const cRoulette&) = delete;

private:
    void loadArrows(const Engine::iXML& arrows);
    /** True while some running arrow still turned this frame. */
    bool turnArrows(float dt);
    void stopArrows();

    std::unique_ptr<gfxSprite> m_wheelImage;
    std::unique_ptr<guiManager> m_buttons;
    std::vector<sArrow*> m_running;
    std::vector<std::unique_ptr<sArrow>> m_arrows;
    std::vector<sSector> m_sectors;
    bool m_spinning = false;
    float m_distanceToSectors = 100.0f;
    std::int32_t m_sectorsCount = 12;
    Engine::iXML* m_prizes = nullptr;
    const Engine::iXML* m_wheelNode = nullptr;
    std::string m_chestName;
};

/** The dialog that opens a chest on the roulette. Nothing opens it yet. */
class cRouletteView : public cTemplateDialog {
public:
    static constexpr const char* kLayoutFile = "shop_extended/roulette/roulette.xml";

    /** A hidden dialog built from its layout. */
    cRouletteView();
    ~cRouletteView() override;

    void render() override;
    std::int32_t update(float dt) override;
    /** "roulette_back" for the dialog, "roulette" for the wheel. */
    void load(const Engine::iXML* node) override;
    /** Fills the wheel for the chest; the caller opens the dialog. */
    virtual void setChest(const std::string& name);

    cRoulette& getRoulette() const { return *m_roulette; }

    cRouletteView(const cRouletteView&) = delete;
    cRouletteView& operator=(const cRouletteView&) = delete;

private:
    Engine::iXML* m_layout = nullptr;
    std::unique_ptr<cRoulette> m_roulette;
};
