"""The campaign's numbers: units, towers, bullets, missions and waves.

Unit class ids are fixed by the game: 0 trooper, 1 motorcycle, 2 light tank,
3 heavy tank, 4 assault gun, 5 truck, 6 fighter, 7 bomber. Kinds: 0 trooper,
1 tank, 2 aircraft, 3 motorcycle. Every per-level list holds three values,
one per sub-level.
"""

# ---------------------------------------------------------------- difficulty and scores

COMPLEXITY = {
    "easy": (1.0, 1.0, 1.0, 1.0),
    "hard": (1.35, 1.2, 1.1, 1.1),
}
FACTORS = ("factor_health", "factor_hit_power", "factor_speed_attack", "factor_speed_move")

# Lives left at the end of a won mission (20 lives a mission) from which the
# profile stores the bronze, silver and gold medal.
MEDAL_LIVES = (10, 16, 20)


def score_ranges(bronze, silver, gold):
    """The five score ranges (value_min, value_max) for those medal thresholds.

    The profile's medal goes by value_max alone (the first range whose top
    reaches the lives left); the result panel pours the lives, from none,
    into tiers as wide as ranges 1 and 2 and two wider than range 3. Each
    lower end is set so that a tier fills exactly at the lives where its
    stored medal begins: range 1 starts at 0, and range 3 two above the top
    of range 2.
    """
    return [(0, 0), (0, bronze - 1), (bronze, silver - 1), (silver + 1, gold - 1), (gold, gold)]


SCORE_RANGES = score_ranges(*MEDAL_LIVES)

# ---------------------------------------------------------------- units

# name: (internal_id, kind, speed, health, money, sprite, extra keys)
UNITS = {
    "rifleman": (0, 0, 40, 55, 4, "rifleman", {"path_deviation": 11, "time_stop_before_shoot": 0.4}),
    "scout_bike": (1, 3, 95, 70, 6, "scout_bike", {"path_deviation": 0, "pressure": 0.6}),
    "light_tank": (2, 1, 55, 240, 12, "light_tank", {"pressure": 1.0, "time_stop_before_shoot": 0.8}),
    "heavy_tank": (3, 1, 32, 620, 25, "heavy_tank", {"pressure": 2.0, "time_stop_before_shoot": 1.0}),
    "assault_gun": (4, 1, 36, 420, 20, "assault_gun", {"pressure": 1.5, "time_stop_before_shoot": 1.5}),
    "supply_truck": (5, 1, 50, 200, 10, "supply_truck", {"pressure": 1.0}),
    "fighter": (6, 2, 120, 140, 12, "fighter", {"scale_min": 0.5, "scale_max": 1.0, "dist_between": 60,
                                                    "battle_speed_deg": 40, "acceleration_to_battle_speed_deg": 12, "aim_slow_coefficient": 0.7,
                                                    "aiming_effect_aim_name": "aircraft_aim", "aiming_effect_plane_name": "aircraft_lock_on",
                                                    "falling_speed": 1.2, "acceleration_falling_speed": 0.6, "approach_radius": "60,0",
                                                    "falling_sound": "aircraft_falling", "explosion_sound": "aircraft_crash"}),
    "bomber": (7, 2, 70, 380, 22, "bomber", {"scale_min": 0.5, "scale_max": 1.0, "dist_between": 80,
                                                    "battle_speed_deg": 28, "acceleration_to_battle_speed_deg": 8, "aim_slow_coefficient": 0.7,
                                                    "aiming_effect_aim_name": "aircraft_aim", "aiming_effect_plane_name": "aircraft_lock_on",
                                                    "falling_speed": 1.2, "acceleration_falling_speed": 0.6, "approach_radius": "80,0",
                                                    "falling_sound": "aircraft_falling", "explosion_sound": "aircraft_crash"}),
}

# What a unit leaves on the ground (pictures of "game/dissolvings.xml") and the
# particle effect of its parts flying off when it dies: track, wreck, parts.
# A trooper's parts also start "<parts>_additional".
REMAINS = {
    "rifleman": ("", "wreck_soldier", "parts_soldier"),
    "scout_bike": ("track_bike", "wreck_bike", "parts_vehicle"),
    "light_tank": ("track_light", "wreck_light_tank", "parts_vehicle"),
    "heavy_tank": ("track_heavy", "wreck_heavy_tank", "parts_vehicle"),
    "assault_gun": ("track_gun", "wreck_assault_gun", "parts_vehicle"),
    "supply_truck": ("track_wheels", "wreck_truck", "parts_vehicle"),
    "fighter": ("", "crater", "parts_plane"),
    "bomber": ("", "crater", "parts_plane"),
}

# Seconds a picture takes to fade out, by the start of its name; at most
# DISSOLVE_MAX_COUNT pictures lie on the ground at once.
DISSOLVE_TIMEOUT = {"track": 2.5, "wreck": 6.0, "crater": 8.0}
DISSOLVE_MAX_COUNT = 80

# Per unit, its cannons: (sprite, mount, keys); aircraft cannons carry "type".
CANNONS = {
    "rifleman": [("rifle", (2, 2), {"bullet_name": "rifle_round", "aiming_type": "radius",
                                   "attack_radius": [110] * 3, "attack_speed": [0.7] * 3,
                                   "rotation_speed": 200})],
    "scout_bike": [("aircraft_gun", (9, 0), {"bullet_name": "bike_round", "aiming_type": "sector",
                                           "attack_radius": [100] * 3, "attack_speed": [1.2] * 3,
                                           "half_attack_sector": [30] * 3})],
    "light_tank": [("light_turret", (-2, 0), {"bullet_name": "tank_shell", "aiming_type": "radius",
                                            "attack_radius": [140] * 3, "attack_speed": [0.45] * 3,
                                            "rotation_speed": 60})],
    # The heavy tank's hull flamethrower scorches towers beside the road only.
    "heavy_tank": [("heavy_turret", (-3, 0), {"bullet_name": "heavy_tank_shell", "aiming_type": "radius",
                                            "attack_radius": [160] * 3, "attack_speed": [0.3] * 3,
                                            "rotation_speed": 40}),
                   ("aircraft_gun", (20, 6), {"bullet_name": "enemy_flame", "aiming_type": "radius",
                                              "attack_radius": [70] * 3, "attack_speed": [0.5] * 3,
                                              "rotation_speed": 90, "bullet_count_per_time": [3] * 3,
                                              "next_bullet_delay": [0.08] * 3})],
    # The assault gun lobs a slow incendiary round from its rear deck now and then.
    "assault_gun": [("assault_cannon", (-4, 0), {"bullet_name": "sau_shell", "aiming_type": "sau",
                                               "attack_radius": [190] * 3, "attack_speed": [0.25] * 3}),
                    ("bomb_bay", (-15, 0), {"bullet_name": "enemy_fireball", "aiming_type": "sau",
                                            "attack_radius": [170] * 3, "attack_speed": [0.1] * 3})],
    "supply_truck": [],
    "fighter": [("aircraft_gun", (8, -10), {"type": 0, "bullet_name": "plane_round", "aiming_type": "sector",
                                          "attack_radius": [120] * 3, "attack_speed": [2.0] * 3,
                                          "half_attack_sector": [20] * 3, "bullet_count_per_time": [3] * 3,
                                          "next_bullet_delay": [0.12] * 3}),
                ("aircraft_gun", (8, 10), {"type": 1, "bullet_name": "plane_round", "aiming_type": "sector",
                                         "attack_radius": [140] * 3, "attack_speed": [1.0] * 3,
                                         "half_attack_sector": [25] * 3, "bullet_count_per_time": [3] * 3,
                                         "next_bullet_delay": [0.12] * 3})],
    "bomber": [("aircraft_gun", (-30, 0), {"type": 0, "bullet_name": "plane_round", "aiming_type": "radius",
                                         "attack_radius": [120] * 3, "attack_speed": [1.5] * 3,
                                         "rotation_speed": 120}),
               ("bomb_bay", (0, 0), {"type": 1, "bullet_name": "aerial_bomb", "aiming_type": "sau",
                                     "attack_radius": [90] * 3, "attack_speed": [0.35] * 3,
                                     "bullet_count_per_time": [2] * 3, "next_bullet_delay": [0.4] * 3})],
}

# Effects a unit carries: (effect name, position in the unit's own frame).
# The heavy vehicles leave exhaust behind them.
UNIT_EFFECTS = {
    "heavy_tank": [("smoke", (-30, 0))],
    "assault_gun": [("smoke", (-27, 0))],
}

# Per unit, its animated parts: (sprite, mount in the unit's frame).
ANIMATIONS = {
    "fighter": [("propeller_small", (24, 0))],
    "bomber": [("propeller_large", (13, -17)), ("propeller_large", (13, 17))],
}
PART_FPS = 30

TROOPS = {"supply_truck": {"count": 3, "contain_id": "rifleman", "delta_time": 1.2}}

# World 1's army is tougher and pays a little more.
WORLD_UNIT_SCALE = {0: (1.0, 1.0), 1: (1.3, 1.15)}

# ---------------------------------------------------------------- towers

# Hit coefficient columns follow the unit class ids above.
HIT = {
    "rifle_nest": [1.0, 0.9, 0.25, 0.1, 0.15, 0.6, 0, 0],
    "twin_mg_nest": [1.0, 1.0, 0.3, 0.15, 0.2, 0.7, 0.35, 0.25],
    "sniper_post": [1.6, 1.2, 0.2, 0.1, 0.1, 0.5, 0, 0],
    # The interceptors' second guns strafe ground units with these.
    "radar_post": [0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 1.0, 1.0],
    "airfield_control": [0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1.2, 1.2],
    "field_gun": [0.3, 0.5, 1.0, 0.9, 1.0, 0.9, 0, 0],
    "heavy_gun": [0.3, 0.5, 1.1, 1.25, 1.2, 1.0, 0, 0],
    "rocket_battery": [0.9, 0.8, 0.9, 0.8, 0.9, 1.0, 0, 0],
    "mortar_pit": [1.0, 0.6, 0.45, 0.3, 0.35, 0.8, 0, 0],
    "flame_tower": [1.3, 1.1, 0.4, 0.2, 0.3, 0.9, 0, 0],
    "howitzer": [0.8, 0.6, 0.9, 1.0, 1.0, 1.0, 0, 0],
    "shotgun_bunker": [1.4, 1.2, 0.35, 0.2, 0.25, 0.8, 0, 0],
    "rail_gun": [0.6, 0.7, 1.1, 1.3, 1.2, 1.1, 0, 0],
}

# What a kill may leave (per-level chances; per-class 0/1 lists follow the
# unit class ids above). Shells of the launcher blow wrecks up, the howitzer's
# heavy rounds leave hedgehogs of tank wrecks, the shotgun leaves the wire of
# the troopers' own kit, and machine-gunned aircraft come down on a strike.
GROUND = [1, 1, 1, 1, 1, 1, 0, 0]
VEHICLES = [0, 1, 1, 1, 1, 1, 0, 0]
INFANTRY = [1, 0, 0, 0, 0, 0, 0, 0]
AIRCRAFT = [0, 0, 0, 0, 0, 0, 1, 1]
# Explosion damage factors by class, per level (the wreck's blast hurts infantry most).
BLAST = [1.0, 0.8, 0.5, 0.4, 0.45, 0.7, 0, 0]
KILL_EFFECTS = {
    "twin_mg_nest": {"explode_chance": [0.1, 0.15, 0.2], "explode_chance_unit_id": AIRCRAFT,
                     "explode_damage": [0.5, 0.5, 0.6], "explode_on_distance": [120, 120, 140]},
    "rocket_battery": {"explode_chance": [0.2, 0.25, 0.3], "explode_chance_unit_id": GROUND,
                       "explode_damage": [0.4, 0.45, 0.5], "explode_on_distance": [0, 0, 0]},
    "howitzer": {"antitank_chance": [0.15, 0.2, 0.25], "antitank_chance_unit_id": VEHICLES},
    "rail_gun": {"antitank_chance": [0.1, 0.15, 0.2], "antitank_chance_unit_id": VEHICLES,
                 "explode_chance": [0.1, 0.1, 0.15], "explode_chance_unit_id": VEHICLES,
                 "explode_damage": [0.3, 0.3, 0.35]},
    "shotgun_bunker": {"wire_chance": [0.1, 0.15, 0.2], "wire_chance_unit_id": INFANTRY},
}


# Every tower's health, as the node lists give it, times this: with the lists
# alone a wave's massed fire (a column of riflemen behind tanks, bombers)
# razed the towers of a player who had what the campaign had given so far,
# and the missions could not be won.
TOWER_HEALTH_SCALE = 2.0


def node(name, price, shop, experience, speed, radius, health, children=(), **extra):
    values = {"tower_name": name, "icon_name": "perk_" + name, "sub_levels": 3,
              "price": price, "price_shop": shop, "experience": experience,
              "attack_speed": speed, "attack_radius": radius,
              "health": [int(round(h * TOWER_HEALTH_SCALE)) for h in health]}
    values.update(extra)
    return (values, list(children))


# The four roots in type order: tower_a .. tower_d; tower_b is the control tower.
TREE = [
    node("rifle_nest", [45, 30, 40], [0, 2, 3], [120, 240, 400], [2.5, 3, 3.5], [125, 135, 145], [260, 300, 340], [
        node("twin_mg_nest", [70, 50, 60], [4, 5, 6], [500, 800, 1200], [3.5, 4, 4.5], [140, 150, 160], [360, 400, 450]),
        node("sniper_post", [80, 55, 65], [4, 5, 6], [500, 800, 1200], [0.8, 0.9, 1.0], [200, 215, 230], [320, 350, 380],
             crit_chance=[0.15, 0.2, 0.25], kill_chance=[0.03, 0.05, 0.07]),
    ], crit_chance=[0, 0, 0.05]),
    node("radar_post", [110, 70, 90], [0, 3, 4], [150, 300, 500], [1, 1, 1], [220, 240, 260], [320, 360, 400], [
        node("airfield_control", [140, 90, 110], [5, 6, 7], [600, 900, 1300], [1, 1, 1], [260, 280, 300], [420, 460, 500],
             planes=[2, 3, 3]),
    ], planes=[1, 2, 2]),
    node("field_gun", [80, 50, 60], [0, 2, 3], [200, 400, 650], [0.8, 0.9, 1.0], [150, 160, 170], [340, 380, 420], [
        node("heavy_gun", [120, 80, 90], [5, 6, 7], [800, 1200, 1700], [0.7, 0.8, 0.9], [170, 180, 190], [460, 500, 550],
             slow=[0.7, 0.65, 0.6], slow_time=[1.5, 1.75, 2], slow_probability=[0.3, 0.35, 0.4],
             slow_unit_id=[0, 1, 1, 1, 1, 1, 0, 0]),
        node("rocket_battery", [130, 85, 95], [5, 6, 7], [800, 1200, 1700], [0.25, 0.3, 0.35], [210, 225, 240],
             [400, 440, 480], min_attack_radius=[70, 70, 70]),
    ]),
    node("mortar_pit", [90, 55, 65], [0, 2, 3], [200, 400, 650], [0.5, 0.55, 0.6], [180, 190, 200], [300, 340, 380], [
        node("flame_tower", [100, 65, 75], [5, 6, 7], [700, 1000, 1500], [4, 4.5, 5], [95, 100, 105], [420, 460, 500], [
            node("shotgun_bunker", [120, 75, 85], [7, 8, 9], [1500, 2000, 2600], [1.2, 1.3, 1.4], [110, 115, 120],
                 [480, 520, 560]),
        ], dot_dmg=[0.6, 0.7, 0.8], dot_time=[1, 1, 1]),
        node("howitzer", [140, 90, 100], [5, 6, 7], [800, 1200, 1700], [0.3, 0.33, 0.36], [220, 235, 250],
             [420, 460, 500], [
            node("rail_gun", [170, 110, 120], [7, 8, 9], [1700, 2300, 3000], [0.4, 0.45, 0.5], [260, 275, 290],
                 [460, 500, 540]),
        ], min_attack_radius=[70, 70, 70]),
    ], min_attack_radius=[50, 50, 50], defense=[0.8, 0.75, 0.7], defense_time=[2, 2, 2.5],
       defense_probability=[0.25, 0.3, 0.35]),
]

# ---------------------------------------------------------------- engineers

# Frostmarch's small towers are engineers: instead of firing they throw
# obstacles onto the roads ahead of the enemy. The node's attack_speed is the
# interval between throws in seconds, attack_radius how far it throws.
ENGINEER_TREE = node("field_engineer", [50, 35, 45], [0, 2, 3], [150, 300, 500], [3.0, 2.6, 2.2], [150, 160, 170],
                     [260, 300, 340], [
    node("wire_engineer", [70, 45, 55], [4, 5, 6], [500, 800, 1200], [2.4, 2.1, 1.8], [160, 170, 180], [320, 360, 400]),
    node("sapper_post", [90, 60, 70], [4, 5, 6], [500, 800, 1200], [3.0, 2.6, 2.2], [160, 170, 180], [360, 400, 450]),
])

# Per world, the four tower roots in type order.
WORLD_TREES = {0: TREE, 1: [ENGINEER_TREE] + TREE[1:]}

# The hit coefficients of an engineer scale what its constructions do to each
# class when it crushes wire or breaks a hedgehog; a wire engineer's wire hurts
# troopers, its hedgehogs (none) no vehicle.
HIT.update({
    "field_engineer": [0.2, 1.0, 1.0, 0.8, 0.9, 1.1, 0, 0],
    "wire_engineer": [1.0, 0.8, 0.5, 0.3, 0.4, 0.7, 0, 0],
    "sapper_post": [1.0, 1.0, 1.0, 0.9, 1.0, 1.2, 0, 0],
})

# Engineer node: (construction "type", construction, max_constructions per
# level, reload_time per level in seconds).
ENGINEERS = {
    "field_engineer": ("hedgehog", "hedgehog", [2, 2, 3], [6.0, 5.0, 4.0]),
    "wire_engineer": ("barb_wire", "barb_wire", [2, 3, 3], [5.0, 4.5, 4.0]),
    "sapper_post": ("barb_wire_hedgehog", "barb_hedgehog", [2, 2, 3], [7.0, 6.0, 5.0]),
}
ENGINEER_THROW_SOUND = "engineer_throw"
# Places on the roads lie two of these apart; hedgehogs collide at it.
CONSTRUCTION_RADIUS = 14

# A construction's description: effects and sounds, then its values per
# engineer level. Wire: "damage_sec" hurts troopers on it, "slow_coof" their
# speed factor for "slow_time" s, "damage" the share of a vehicle's health
# that crushing it costs. Hedgehog: "hp" worn by pushing for "living_time" s
# or "living_distance" samples, "damage" and "explode_damage" shares of the
# pusher's health when it breaks, with "explode_chance".
WIRE_VALUES = {"damage_sec": [8, 10, 12], "slow_coof": [0.55, 0.5, 0.45], "slow_time": [2.0, 2.5, 3.0],
               "damage": [0.08, 0.1, 0.12]}
HEDGEHOG_VALUES = {"hp": 400, "resistance": [1.2, 1.4, 1.6], "living_distance": [60, 70, 80],
                   "living_time": [6, 7, 8], "damage": [0.15, 0.2, 0.25], "explode_damage": [0.1, 0.15, 0.2],
                   "explode_chance": [0.1, 0.15, 0.2]}
# Per level, 8 per class: how hard an exploding hedgehog hits each class.
HEDGEHOG_EXPLOSION = [[0.5, 1.0, 1.0, 0.8, 0.9, 1.2, 0, 0], [0.6, 1.1, 1.1, 0.9, 1.0, 1.3, 0, 0],
                      [0.7, 1.2, 1.2, 1.0, 1.1, 1.4, 0, 0]]
CONSTRUCTIONS = {
    "hedgehog": dict(HEDGEHOG_VALUES, dust_name="construction_dust", deployment_sound="construction_land",
                     destruction_effect="hedgehog_break", destruction_sound="hedgehog_break"),
    "barb_wire": dict(WIRE_VALUES, dust_name="construction_dust", deployment_sound="construction_land",
                      destruction_effect="construction_dust", destruction_sound="wire_snap"),
    "barb_hedgehog": dict(HEDGEHOG_VALUES, damage_sec=[6, 8, 10], slow_coof=[0.6, 0.55, 0.5],
                          slow_time=[2.0, 2.5, 3.0], dust_name="construction_dust",
                          deployment_sound="construction_land", destruction_effect="hedgehog_break",
                          destruction_sound="hedgehog_break"),
}

COEFFICIENTS = {"sell_coefficient": 0.6, "repair_coefficient": 0.5, "hero_tower_price_coefficient": 1.5}
WORLD_PRICE_SCALE = {0: 1.0, 1: 1.1}

# The guns of each tower: (bullet, keys); the muzzle offset comes from the
# sprite, "muzzle_y" puts it off the axis (twin barrels: with a flash the
# shots alternate between y and -y). "fire_name" is the muzzle flash.
GUNS = {
    "rifle_nest": ("mg_round", {"rotation_speed": 25, "animation_delta": 1.5, "fire_name": "muzzle_mg"}),
    "twin_mg_nest": ("twin_round", {"rotation_speed": 25, "bullet_count_per_time": [2, 2, 3],
                                    "next_bullet_delay": [0.08] * 3, "animation_delta": 1.5, "fire_name": "muzzle_mg",
                                    "muzzle_y": 3}),
    "sniper_post": ("sniper_round", {"rotation_speed": 15, "animation_delta": 2.5, "fire_name": "muzzle_rifle"}),
    "radar_post": (None, {"rotation_speed": 60, "big_sector": 180, "small_sector": 60}),
    "airfield_control": (None, {"rotation_speed": 70, "big_sector": 200, "small_sector": 80}),
    "field_gun": ("field_shell", {"rotation_speed": 12, "forestalling": 20, "animation_delta": 3,
                                  "fire_name": "muzzle_cannon"}),
    "heavy_gun": ("heavy_shell", {"rotation_speed": 10, "forestalling": 24, "animation_delta": 4,
                                  "fire_name": "muzzle_cannon"}),
    "rocket_battery": ("rocket", {"type": "katysha", "rotation_speed": 10, "shells": [3, 5, 5],
                                  "delta_time": [0.3] * 3, "aiming_time": [1.5, 1.3, 1.1],
                                  "fire_name": "rocket_launch", "target_area_pfx_name": "target_area"}),
    "mortar_pit": ("mortar_bomb", {"rotation_speed": 20, "forestalling": 40, "animation_delta": 2,
                                   "fire_name": "muzzle_mortar"}),
    "flame_tower": ("flame_jet", {"rotation_speed": 20, "bullet_count_per_time": [3] * 3,
                                  "next_bullet_delay": [0.07] * 3, "animation_delta": 0.5}),
    "howitzer": ("howitzer_shell", {"rotation_speed": 8, "forestalling": 45, "animation_delta": 4,
                                    "fire_name": "muzzle_cannon"}),
    "shotgun_bunker": ("buckshot", {"rotation_speed": 30, "animation_delta": 3, "fire_name": "muzzle_cannon"}),
    "rail_gun": ("rail_slug", {"rotation_speed": 10, "animation_delta": 5, "fire_name": "muzzle_rail"}),
}

# The small towers of type 0 are infantry posts; only a tower tagged "engineer" throws obstacles.
TOWER_TAGS = {"rifle_nest": "infantry", "twin_mg_nest": "infantry", "sniper_post": "infantry",
              "field_engineer": "engineer", "wire_engineer": "engineer", "sapper_post": "engineer"}
# What enemy guns aim at, by platform size: a little inside the platform's edge.
SELF_RADIUS = {1: 20, 2: 26}

SHOW_RELOAD = {"field_engineer", "wire_engineer", "sapper_post", "field_gun", "heavy_gun", "rocket_battery", "mortar_pit", "howitzer", "sniper_post", "rail_gun"}

# Tower health burns at these shares; the effects are the effects set's names.
BURN = [(0.25, "tower_burn_heavy"), (0.5, "tower_burn_medium"), (0.75, "tower_burn_light")]

# ---------------------------------------------------------------- bullets

# name: (kind child, sprite, range, power, speed, extra description keys, sprite keys)
BULLETS = {
    # Towers.
    "mg_round": ("bullet", "mg", [6] * 3, [9, 11, 13], [900] * 3, {}, {}),
    "twin_round": ("bullet", "mg", [6] * 3, [10, 12, 14], [900] * 3, {}, {}),
    "sniper_round": ("bullet", "sniper", [4] * 3, [60, 75, 90], [1400] * 3, {}, {}),
    "field_shell": ("bullet", "shell", [14, 16, 18], [55, 65, 75], [600] * 3, {}, {}),
    "heavy_shell": ("bullet", "heavy_shell", [18, 20, 22], [90, 105, 120], [620] * 3, {}, {}),
    "rocket": ("bullet", "rocket", [30, 32, 34], [45, 50, 55], [260] * 3, {}, {}),
    "mortar_bomb": ("bullet", "bomb", [40, 44, 48], [40, 48, 56], [240] * 3, {}, {"scale_min": 1.0, "scale_max": 1.7}),
    # The jet sweeps a full turn: a shoot angle of at least a half turn earns an achievement.
    "flame_jet": ("flame", "flame", [12] * 3, [6, 7, 8], [320] * 3, {"shoot_angle": 360}, {"rotate_speed": 6}),
    "howitzer_shell": ("bullet", "heavy_shell", [48, 52, 56], [110, 125, 140], [300] * 3, {},
                       {"scale_min": 1.0, "scale_max": 1.8}),
    # A cone of pellets (degrees each side of the aim) and the rail gun's slug, which
    # goes on through the line at a share of its power.
    "buckshot": ("shotgun", "buckshot", [0] * 3, [26, 30, 34], [700] * 3, {"shoot_angle": [16, 18, 20]}, {}),
    "rail_slug": ("piercing", "rail", [6] * 3, [120, 140, 160], [1600] * 3, {"piercing": [0.5, 0.55, 0.6]}, {}),
    # Enemies.
    "rifle_round": ("bullet", "enemy_small", [3] * 3, [5] * 3, [700] * 3, {}, {}),
    "bike_round": ("bullet", "enemy_small", [3] * 3, [4] * 3, [700] * 3, {}, {}),
    "tank_shell": ("bullet", "enemy_shell", [10] * 3, [22] * 3, [550] * 3, {}, {}),
    "heavy_tank_shell": ("bullet", "enemy_shell", [14] * 3, [40] * 3, [520] * 3, {}, {}),
    "sau_shell": ("bullet", "enemy_shell", [24] * 3, [55] * 3, [420] * 3, {}, {"scale_min": 1.0, "scale_max": 1.5}),
    "plane_round": ("bullet", "enemy_small", [4] * 3, [4] * 3, [900] * 3, {}, {}),
    "aerial_bomb": ("bomb_bullet", "aerial_bomb", [40] * 3, [60] * 3, [200] * 3, {}, {"scale_min": 0.6, "scale_max": 1.2}),
    "enemy_flame": ("flame", "flame", [10] * 3, [5] * 3, [300] * 3, {}, {"rotate_speed": 6}),
    # A row of fire across its flight: (count, spacing, effect) of the "fireball" child.
    "enemy_fireball": ("fireball", "fireball", [20] * 3, [30] * 3, [260] * 3, {}, {}),
}

FIREBALLS = {"enemy_fireball": (3, 14, "fireball_fire")}

# A bullet's sounds: launch, launch while the game runs fast (empty: the
# launch sound), arrival. Names of "sounds/soundmanager.xml".
BULLET_SOUNDS = {
    "mg_round": ("shot_mg", "shot_mg_fast", ""),
    "twin_round": ("shot_mg", "shot_mg_fast", ""),
    "sniper_round": ("shot_rifle", "", ""),
    "field_shell": ("shot_cannon", "", "shell_explode"),
    "heavy_shell": ("shot_heavy_cannon", "", "shell_explode"),
    "rocket": ("shot_rocket", "", "shell_explode"),
    "mortar_bomb": ("shot_mortar", "", "shell_explode"),
    "flame_jet": ("shot_flame", "", ""),
    "howitzer_shell": ("shot_heavy_cannon", "", "shell_explode"),
    "rifle_round": ("enemy_shot_small", "", ""),
    "bike_round": ("enemy_shot_small", "", ""),
    "tank_shell": ("enemy_shot_cannon", "", "shell_explode"),
    "heavy_tank_shell": ("enemy_shot_cannon", "", "shell_explode"),
    "sau_shell": ("enemy_shot_cannon", "", "shell_explode"),
    "plane_round": ("enemy_shot_small", "", ""),
    "aerial_bomb": ("", "", "shell_explode"),
    "buckshot": ("shot_shotgun", "", ""),
    "rail_slug": ("shot_rail", "", ""),
    "enemy_flame": ("shot_flame", "", ""),
    "enemy_fireball": ("shot_flame", "", "shell_explode"),
}

# A bullet's particle effects: (fly, start, end); names of "particles/particles.xml".
BULLET_EFFECTS = {
    "mg_round": ("", "", "bullet_impact"),
    "twin_round": ("", "", "bullet_impact"),
    "sniper_round": ("", "", "bullet_impact"),
    "field_shell": ("shell_trail", "", "shell_burst"),
    "heavy_shell": ("shell_trail", "", "shell_burst"),
    "rocket": ("rocket_trail", "", "shell_burst"),
    "mortar_bomb": ("", "", "shell_burst"),
    "flame_jet": ("", "", ""),
    "howitzer_shell": ("shell_trail", "", "shell_burst"),
    "rifle_round": ("", "", "bullet_impact"),
    "bike_round": ("", "", "bullet_impact"),
    "tank_shell": ("shell_trail", "", "shell_burst"),
    "heavy_tank_shell": ("shell_trail", "", "shell_burst"),
    "sau_shell": ("shell_trail", "", "shell_burst"),
    "plane_round": ("", "", "bullet_impact"),
    "aerial_bomb": ("", "", "shell_burst"),
    "buckshot": ("", "muzzle_cannon", "bullet_impact"),
    "rail_slug": ("", "", ""),
    "enemy_flame": ("", "", ""),
    "enemy_fireball": ("", "", "shell_burst"),
}

# Obstacles that dead units leave (game/towers_world_0.xml): the wire slows and
# cuts troopers and takes a fifth of a vehicle's health; the hedgehog stops
# vehicles until they push it off the road.
DEAD_UNIT_WIRE = {"damage_sec": [6, 6, 6], "slow_coof": [0.6, 0.6, 0.6], "slow_time": [2, 2, 2],
                  "damage": [0.2, 0.2, 0.2], "destruction_effect": "enemy_hadgehog"}
DEAD_UNIT_HEDGEHOG = {"hp": 300, "resistance": [1, 1, 1], "living_distance": [60, 60, 60],
                      "living_time": [6, 6, 6], "damage": [0.1, 0.1, 0.1], "self_radius": 12,
                      "destruction_effect": "shell_burst"}

# ---------------------------------------------------------------- missions


def wave(*entries):
    """Entries: (unit, count, path, start, delta[, boss, factor_health])."""
    return list(entries)


# Per world, per mission: (money_start, lives, money_finish, icon, waves).
MISSIONS = {
    0: [
        (160, 20, [3, 2, 1, 1, 0], "leaf", [
            wave(("rifleman", 6, 0, 0, 2.0)),
            wave(("rifleman", 8, 0, 0, 1.6), ("scout_bike", 3, 0, 8, 2.5)),
            wave(("rifleman", 10, 0, 0, 1.4), ("scout_bike", 4, 0, 6, 2.0), ("light_tank", 1, 0, 14, 1.0)),
        ]),
        (180, 20, [3, 2, 1, 1, 0], "leaf", [
            wave(("rifleman", 8, 0, 0, 1.6), ("rifleman", 6, 1, 4, 1.8)),
            wave(("scout_bike", 5, 1, 0, 2.0), ("rifleman", 8, 0, 3, 1.5)),
            wave(("light_tank", 2, 0, 0, 6.0), ("supply_truck", 2, 1, 5, 8.0)),
            wave(("rifleman", 12, 0, 0, 1.2), ("light_tank", 3, 1, 6, 5.0), ("supply_truck", 2, 0, 14, 6.0)),
        ]),
        (220, 20, [4, 2, 1, 1, 0], "leaf", [
            wave(("rifleman", 10, 2, 0, 1.4), ("scout_bike", 4, 0, 5, 2.0)),
            # A heavy tank leads a queue of faster vehicles and riflemen down the
            # west road; the north road's tanks meet them at the crossroad.
            wave(("heavy_tank", 1, 0, 0, 1.0), ("light_tank", 3, 0, 4, 3.0), ("scout_bike", 3, 0, 8, 2.0),
                 ("rifleman", 8, 0, 2, 1.3), ("light_tank", 3, 1, 20, 5.0)),
            wave(("fighter", 3, 2, 0, 4.0), ("supply_truck", 3, 0, 2, 6.0)),
            wave(("heavy_tank", 1, 0, 0, 1.0, 1, 1.5), ("rifleman", 12, 1, 0, 1.1), ("scout_bike", 6, 2, 6, 1.5)),
            wave(("light_tank", 4, 2, 0, 4.0), ("heavy_tank", 2, 1, 10, 9.0), ("fighter", 4, 0, 5, 3.0)),
        ]),
        (260, 20, [4, 3, 1, 1, 0], "star", [
            wave(("rifleman", 14, 0, 0, 1.0), ("scout_bike", 6, 1, 3, 1.5)),
            wave(("assault_gun", 2, 2, 0, 8.0), ("supply_truck", 3, 1, 0, 6.0)),
            wave(("light_tank", 4, 0, 0, 4.0), ("fighter", 5, 1, 4, 3.0)),
            wave(("bomber", 2, 2, 0, 10.0), ("rifleman", 16, 0, 0, 0.9), ("heavy_tank", 2, 1, 8, 10.0)),
            wave(("assault_gun", 3, 0, 0, 7.0), ("scout_bike", 8, 2, 0, 1.2), ("light_tank", 4, 1, 6, 4.0)),
            wave(("heavy_tank", 1, 1, 0, 1.0, 1, 2.0), ("bomber", 3, 0, 10, 8.0), ("heavy_tank", 3, 2, 4, 9.0),
                 ("rifleman", 20, 0, 0, 0.8)),
        ]),
    ],
    1: [
        (200, 20, [3, 2, 1, 1, 0], "flake", [
            wave(("rifleman", 10, 0, 0, 1.4), ("scout_bike", 4, 1, 4, 2.0)),
            wave(("light_tank", 3, 1, 0, 5.0), ("rifleman", 10, 0, 2, 1.2)),
            wave(("supply_truck", 3, 0, 0, 6.0), ("fighter", 3, 1, 6, 4.0)),
            wave(("heavy_tank", 2, 0, 0, 9.0), ("scout_bike", 8, 1, 2, 1.3), ("rifleman", 12, 0, 4, 1.0)),
        ]),
        (240, 20, [4, 2, 1, 1, 0], "flake", [
            wave(("rifleman", 12, 2, 0, 1.1), ("light_tank", 3, 0, 4, 5.0)),
            wave(("assault_gun", 2, 1, 0, 8.0), ("supply_truck", 3, 2, 3, 6.0)),
            wave(("fighter", 5, 0, 0, 3.0), ("scout_bike", 8, 2, 2, 1.2)),
            wave(("heavy_tank", 3, 1, 0, 8.0), ("bomber", 2, 0, 6, 10.0), ("rifleman", 14, 2, 0, 0.9)),
            wave(("heavy_tank", 1, 0, 0, 1.0, 1, 1.6), ("light_tank", 5, 2, 3, 4.0), ("assault_gun", 3, 1, 6, 7.0)),
        ]),
        (280, 20, [5, 3, 1, 1, 0], "star", [
            wave(("rifleman", 16, 0, 0, 0.9), ("scout_bike", 8, 1, 2, 1.2), ("scout_bike", 6, 2, 6, 1.4)),
            wave(("light_tank", 5, 2, 0, 4.0), ("supply_truck", 4, 0, 2, 5.0)),
            wave(("fighter", 6, 1, 0, 2.5), ("assault_gun", 3, 0, 4, 7.0)),
            wave(("bomber", 3, 2, 0, 9.0), ("heavy_tank", 3, 0, 3, 8.0), ("rifleman", 18, 1, 0, 0.8)),
            wave(("assault_gun", 4, 1, 0, 6.0), ("light_tank", 6, 0, 2, 3.5), ("fighter", 6, 2, 8, 2.5)),
            wave(("heavy_tank", 1, 2, 0, 1.0, 1, 2.2), ("heavy_tank", 4, 0, 5, 8.0), ("bomber", 4, 1, 10, 7.0),
                 ("rifleman", 24, 2, 0, 0.7)),
        ]),
    ],
}

# The first mission teaches: a few rifle nests beside the first road win it,
# none lose it. The end-to-end test of a won mission places them on these
# mask cells (column, row of 64-pixel cells) of world 0, after placing and
# selling one; the generator refuses a campaign that breaks either promise.
FIRST_MISSION_NESTS = [(3, 5), (8, 4), (10, 6)]

TITLES = {0: "Birch Hollow", 1: "Frostmarch"}

# Supplies handed out the first time a profile opens a mission's start view,
# per world and mission, by supply type: repairs, resurrections, security
# strikes, divine hands, freezes, level-ups to the maximum.
SUPPLIES_START = {
    0: [[1, 0, 0, 0, 0, 0], [1, 1, 0, 0, 0, 0], [0, 1, 1, 0, 1, 0], [1, 1, 1, 1, 0, 1]],
    1: [[1, 0, 0, 0, 1, 0], [0, 1, 1, 0, 1, 0], [2, 1, 1, 1, 1, 1]],
}


def enemies_count_by_type(waves):
    """Units a mission sends, summed by enemy kind (trooper, tank, aircraft, motorcycle)."""
    counts = [0, 0, 0, 0]
    for entries in waves:
        for unit, count, *_ in entries:
            counts[UNITS[unit][1]] += count
    return counts


# The interceptors of each control tower name: (keys of the tower's entry:
# the crash strike; keys of the plane; cannons as (mount, keys)). Lists hold
# one value per sub-level; speeds and accelerations are in degrees.
INTERCEPTOR_STRIKE = {
    "falling_sound": "aircraft_falling", "explosion_sound": "aircraft_crash",
    "explode_damage": "0.5,0.6,0.7", "explode_on_distance": "200,220,240",
    "explode_chance": "0.5,0.6,0.7", "antitank_chance": "0.2,0.25,0.3",
    "explosion_coefficient_0": "1,1,1,1,1,1,0,0", "explosion_coefficient_1": "1,1,1,1,1,1,0,0",
    "explosion_coefficient_2": "1,1,1,1,1,1,0,0",
}


def interceptor_flight(health, chase, reload):
    return {
        "health": ",".join(str(h) for h in health), "reload_time": ",".join(str(r) for r in reload),
        "patrolling_radius": "0,70", "rotation_speed_deg": 60, "acceleration_patrolling_speed": 40,
        "rotation_to_target_speed_deg": ",".join(str(c) for c in chase),
        "acceleration_to_target_speed_deg": "120,140,160",
        "battle_radius": "0,50", "battle_speed_deg": 90, "acceleration_to_battle_speed_deg": 60,
        "battle_distance": 50, "dist_between": 30, "self_radius": 12,
        "explode_on_distance": "60,60,60", "falling_speed": "100,100,100",
        "acceleration_falling_speed": "60,60,60", "approach_radius": "60,0",
        "scale_max": 1.0, "scale_min": 0.45,
    }


def interceptor_cannons(power):
    main = {"type": 0, "bullet_name": "twin_round", "aiming_type": "radius", "rotation_speed": 360,
            "attack_radius": "110,110,110", "attack_speed": ",".join(str(p) for p in power),
            "bullet_count_per_time": "3,3,3", "next_bullet_delay": "0.1,0.1,0.1"}
    second = {"type": 1, "bullet_name": "mg_round", "aiming_type": "radius", "rotation_speed": 240,
              "attack_radius": "120,120,120", "attack_speed": "0.8,0.9,1"}
    return [((10, -4), main), ((10, 4), second)]


INTERCEPTORS = {
    "radar_post": (INTERCEPTOR_STRIKE, interceptor_flight([60, 80, 100], [140, 150, 160], [6, 5, 4]),
                   interceptor_cannons([2.0, 2.3, 2.6])),
    "airfield_control": (INTERCEPTOR_STRIKE, interceptor_flight([90, 110, 130], [160, 170, 180], [5, 4, 3.5]),
                         interceptor_cannons([2.6, 2.9, 3.2])),
}
