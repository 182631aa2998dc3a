"""The XML documents: element layouts as the game's readers expect them.

List items share one element name ("mission", "wave", "enemy", "path",
"point" ...), because the XML interface orders children by element name and
keeps document order only among equal names. The tower roots are named
"tower_a" .. "tower_d" and the branches "branch_0", "branch_1", which sort in
their intended order.
"""
import math

import art_engineers
import campaign
import geometry
import spline
import terrain
from art_misc import PROP_NAMES
from noise import Random
from xmlout import Element, num

BASE_HALF = (60, 52)        # the base sprite's half size
PAD_HALF = 24               # the sandbagged emplacements of the extra tower places
CELL = 64
ROAD_HALF, TRAIL_HALF, RIVER_HALF = 21.0, 8.0, 26.0
PLATFORM_SIZE = {0: 1, 1: 2, 2: 2, 3: 2}
TYPE_NODES = ["tower_a", "tower_b", "tower_c", "tower_d"]


def point(p):
    return "%s,%s" % (num(p[0]), num(p[1]))


def sprite(name, sheet, sprite_name, position=None, fps=None, extra=()):
    """A sprite or animation description of one strip of a sheet."""
    e = Element(name, [("texture", sheet.texture), ("rect", sheet.rect(sprite_name))])
    hotspot = sheet.hotspot(sprite_name)
    if hotspot is not None:
        e.set("hotspot", "%d,%d" % hotspot)
    if position is not None:
        e.set("position", point(position))
    frames = sheet.frames(sprite_name)
    if frames > 1:
        e.set("frames", frames)
        if fps is not None:
            e.set("fps", fps)
    for key, value in extra:
        e.set(key, value)
    return e


def first_frame(name, sheet, sprite_name):
    """A one-frame description of a strip's first frame."""
    return Element(name, [("texture", sheet.texture), ("rect", sheet.rect(sprite_name))])


# ---------------------------------------------------------------- game state files

def complexity():
    root = Element("complexity")
    for row, values in campaign.COMPLEXITY.items():
        root.sub(row, list(zip(campaign.FACTORS, values)))
    return root


def score_ranges():
    root = Element("mission_score_ranges")
    for low, high in campaign.SCORE_RANGES:
        root.sub("range", [("value_min", low), ("value_max", high)])
    return root


def game_configs():
    root = Element("game_configs")
    worlds = root.sub("worlds")
    for plan in geometry.WORLDS:
        worlds.sub("world", [("world_number", plan.number), ("mission_count", len(campaign.MISSIONS[plan.number])),
                             ("is_coming_soon", 0)])
    return root


def worlds(sheets):
    root = Element("game_worlds", [("game_over_color", "FFB89088"), ("world_size", "1024,768")])
    root.add(sprite("cell", sheets["grid"], "cell", extra=[("cell_size", CELL)]))
    root.add(sprite("point", sheets["grid"], "point"))
    entries = root.sub("worlds")
    for plan in geometry.WORLDS:
        entry = entries.sub("world", [("world_number", plan.number),
                                      ("path", "game/levels/world_%d.xml" % plan.number),
                                      ("units_path", "game/units/world_%d.xml" % plan.number),
                                      ("holiday_world", 0)])
        entry.set("tip_of_feast", "world_%d_tip" % plan.number)
        # The world's icon on the selection row: its picture, its title under it and a glint over it.
        entry.sub("icon", [("texture", "missionselector/world_%d.png" % plan.number), ("rect", "0,0,256,192"),
                           ("hotspot", "128,96")])
        entry.sub("title", [("string", campaign.TITLES[plan.number]), ("font", "fonts/sans_bold_32.fnt"),
                            ("texture", "fonts/sans_bold_32.png"), ("position", "0,150"), ("align", 0),
                            ("color", "FFF0E0A0")])
        particles = entry.sub("particles", [("size", "256,192")])
        particles.sub("particle_effect", [("name", "button_sparkle"), ("position", "128,60")])
    return root


# ---------------------------------------------------------------- units

def units(world, sheets):
    sheet = sheets["units", world]
    health_scale, money_scale = campaign.WORLD_UNIT_SCALE[world]
    root = Element("units_file")
    section = root.sub("units")
    for name, (internal_id, kind, speed, health, money, body, extra) in campaign.UNITS.items():
        height = sheet.size(body)[1]
        unit = section.sub(name, [("internal_id", internal_id), ("kind", kind), ("speed", speed),
                                  ("health", int(round(health * health_scale))),
                                  ("money", int(round(money * money_scale))),
                                  ("health_delta", "0,%d" % -(height // 2 + 6)),
                                  ("freeze_color", "FF9CCBFF")])
        for key, value in extra.items():
            unit.set(key, value)
        for key, value in zip(("track_name", "wreck_name", "parts_name"), campaign.REMAINS[name]):
            if value:
                unit.set(key, value)
        unit.add(sprite("base", sheet, body, fps=8 if kind == 0 else 12))
        cannons = unit.sub("cannons")
        for cannon_sprite, mount, keys in campaign.CANNONS[name]:
            cannon = sprite("cannon", sheet, cannon_sprite, position=mount)
            for key, value in keys.items():
                cannon.set(key, value)
            cannons.add(cannon)
        effects = campaign.UNIT_EFFECTS.get(name)
        if effects:
            holder = unit.sub("effects")
            for effect, (x, y) in effects:
                holder.sub("effect", [("position", "%d,%d" % (x, y)), ("name", effect)])
        animations = campaign.ANIMATIONS.get(name)
        if animations:
            holder = unit.sub("animations")
            for part, mount in animations:
                holder.add(sprite("part", sheet, part, position=mount, fps=campaign.PART_FPS))
        troops = campaign.TROOPS.get(name)
        if troops:
            carrier = unit.sub("troop_carrier", list(troops.items()))
            wreck = carrier.sub("base_destroyed")
            wreck.add(sprite("frame", sheet, "truck_wreck"))
        if kind == 2:
            unit.sub("aircraft", [("altitude", 40), ("altitude_lower", 20), ("shadow_color", "50000000")])
    return root


def dissolvings(sheet, names):
    """The fading ground pictures, each named as the units name it, with its time to fade."""
    root = Element("dissolvings", [("max_count", campaign.DISSOLVE_MAX_COUNT)])
    for name in names:
        timeout = next(t for prefix, t in campaign.DISSOLVE_TIMEOUT.items() if name.startswith(prefix))
        root.add(sprite(name, sheet, name, extra=[("timeout", timeout)]))
    return root


def healthbar(sheet):
    """The bars over the battlefield: each a back and a fill cut to the share shown.

    A tower's bars stack above its platform (health, then experience below
    it), its rank badge left of them, its reload bar below the platform."""
    root = Element("healthbar")
    enemy = root.sub("enemy")
    enemy.add(sprite("bar_back", sheet, "bar_back"))
    enemy.add(sprite("bar_fore", sheet, "bar_fore"))
    reload = root.sub("fire_speed", [("delta", "0,32")])
    reload.add(sprite("bar_back", sheet, "reload_bar_back"))
    reload.add(sprite("bar_fore", sheet, "reload_bar_fore"))
    tower = root.sub("tower", [("health_delta", "0,-42"), ("icon_rank_delta", "-34,-43")])
    tower.add(sprite("bar_back", sheet, "tower_bar_back"))
    tower.add(sprite("bar_fore", sheet, "tower_bar_fore"))
    tower.add(sprite("icon_upgrade", sheet, "icon_upgrade"))
    for name, fill in (("experience", "experience_bar_fore"), ("experience_max", "experience_max_bar_fore")):
        bar = root.sub(name, [("experience_delta", "0,-35")])
        bar.add(sprite("bar_back", sheet, "experience_bar_back"))
        bar.add(sprite("bar_fore", sheet, fill))
    return root


# ---------------------------------------------------------------- towers

def walk(tree):
    """Every node of a tower's tree, the node before its branches."""
    values, children = tree
    yield values
    for child in children:
        yield from walk(child)


def hierarchy_node(name, tree, price_scale):
    values, children = tree
    e = Element(name)
    for key, value in values.items():
        if key in ("price",):
            value = [int(round(v * price_scale)) for v in value]
        e.set(key, value)
    for level in range(3):
        e.set("hit_coefficient_%d" % level, campaign.HIT[values["tower_name"]])
    effects = campaign.KILL_EFFECTS.get(values["tower_name"])
    if effects:
        for key, value in effects.items():
            e.set(key, value)
        for level in range(3):
            e.set("explosion_coefficient_%d" % level, campaign.BLAST)
    for index, child in enumerate(children):
        e.add(hierarchy_node("branch_%d" % index, child, price_scale))
    return e


def towers_hierarchy():
    root = Element("towers_hierarchy")
    entries = root.sub("worlds")
    for plan in geometry.WORLDS:
        entry = entries.sub("world", [("world_number", plan.number)])
        towers = entry.sub("towers", list(campaign.COEFFICIENTS.items()))
        for type_index, tree in enumerate(campaign.WORLD_TREES[plan.number]):
            towers.add(hierarchy_node(TYPE_NODES[type_index], tree, campaign.WORLD_PRICE_SCALE[plan.number]))
    return root


def towers(sheets):
    sheet = sheets["towers"]
    root = Element("towers_file")
    entries = root.sub("worlds")
    for plan in geometry.WORLDS:
        entry = entries.sub("world", [("world_number", plan.number), ("tower_max_test_radius", 35)])
        burn = entry.sub("burn")
        for threshold, effect in campaign.BURN:
            burn.sub("stage", [("threshold", threshold), ("effect", effect)])
        types = entry.sub("towers")
        for type_index, tree in enumerate(campaign.WORLD_TREES[plan.number]):
            type_node = types.sub(TYPE_NODES[type_index])
            for values in walk(tree):
                name = values["tower_name"]
                tower = type_node.sub(name)
                if type_index == 0:
                    tower.set("tag", campaign.TOWER_TAGS[name])
                tower.set("self_radius", campaign.SELF_RADIUS[PLATFORM_SIZE[type_index]])
                if name in campaign.SHOW_RELOAD:
                    tower.set("show_reload", 1)
                tower.add(sprite("platform", sheet, "platform_" + name,
                                 extra=[("platform_size", PLATFORM_SIZE[type_index])]))
                if name in campaign.ENGINEERS:
                    engineer(tower, sheet, name)
                    continue
                tower.add(sprite("head", sheet, "head_" + name))
                tower.sub("guns").add(gun(sheet, name))
                if type_index == 1:
                    tower.add(sprite("flag", sheet, "flag", position=(-19, -17), fps=8))
                    tower.set("aiming_effect_aim_name", "control_tower_aimed")
    return root


def engineer(tower, sheet, name):
    """An engineer's node: what it throws, its figure and its construction's description."""
    kind, construction, most, reload_time = campaign.ENGINEERS[name]
    tower.set("type", kind)
    tower.set("max_constructions", most)
    tower.set("reload_time", reload_time)
    tower.set("throw_sound", campaign.ENGINEER_THROW_SOUND)
    tower.add(sprite("animation", sheet, "figure_" + name, fps=art_engineers.THROW_FPS,
                     extra=[("throw_frame", art_engineers.THROW_FRAME)]))
    description = tower.sub("construction", [("self_radius", campaign.CONSTRUCTION_RADIUS)])
    for key, value in campaign.CONSTRUCTIONS[construction].items():
        description.set(key, value)
    if construction != "barb_wire":
        for level, coefficients in enumerate(campaign.HEDGEHOG_EXPLOSION):
            description.set("explosion_coefficient_%d" % level, coefficients)
    description.add(sprite("sprite", sheet, "construction_" + construction))


def gun(sheet, name):
    bullet, keys = campaign.GUNS[name]
    width, _ = sheet.size("gun_" + name)
    hot_x, _ = sheet.hotspot("gun_" + name)
    e = sprite("gun", sheet, "gun_" + name)
    e.set("position", "%d,%d" % (width - hot_x - 1, keys.get("muzzle_y", 0)))
    if bullet:
        e.set("bullet_name", bullet)
    for key, value in keys.items():
        if key != "muzzle_y":
            e.set(key, value)
    return e


def bullets(sheets):
    sheet = sheets["bullets"]
    root = Element("bullets")
    for name, (kind, picture, reach, power, speed, extra, sprite_keys) in campaign.BULLETS.items():
        b = root.sub(name, [("range", reach), ("power", power), ("speed", speed)])
        for key, value in extra.items():
            b.set(key, value)
        if kind == "flame":
            b.sub("flame")
            kind = "bullet"
        if kind == "fireball":
            count, spacing, effect_name = campaign.FIREBALLS[name]
            b.sub("fireball", [("count", count), ("delta", spacing), ("name", effect_name)])
            kind = "bullet"
        b.add(sprite(kind, sheet, picture, extra=list(sprite_keys.items())))
        launch, fast, arrival = campaign.BULLET_SOUNDS[name]
        sound = [(key, value) for key, value in (("name", launch), ("name_fast", fast), ("name_end", arrival)) if value]
        if sound:
            b.sub("sound", sound)
        fly, start, end = campaign.BULLET_EFFECTS[name]
        effect = [(key, value) for key, value in (("fly_effect", fly), ("start_effect", start), ("end_effect", end)) if value]
        if effect:
            b.sub("effect", effect)
    return root


def dead_unit_obstacles(sheet):
    """The templates of what dead units leave: common/towers/tower_a/level_2 (wire) and level_4 (hedgehog)."""
    root = Element("towers_world")
    tower = root.sub("common").sub("towers").sub("tower_a")
    for level, values, picture in (("level_2", campaign.DEAD_UNIT_WIRE, "obstacle_wire"),
                                   ("level_4", campaign.DEAD_UNIT_HEDGEHOG, "obstacle_hedgehog")):
        construction = tower.sub(level).sub("construction", list(values.items()))
        construction.add(sprite("sprite", sheet, picture))
    return root


def perks(sheets):
    icons, ranks = sheets["perks"], sheets["ranks"]
    root = Element("perks")
    entries = root.sub("worlds")
    for plan in geometry.WORLDS:
        entry = entries.sub("world", [("world_number", plan.number)])
        for tree in campaign.WORLD_TREES[plan.number]:
            for values in walk(tree):
                name = values["tower_name"]
                perk = entry.sub("perk", [("name", values["icon_name"]), ("chanse", 0), ("value", 0), ("price", 0)])
                perk.add(sprite("icon_game", icons, name))
                perk.add(first_frame("icon_hero", icons, name))
                perk.add(first_frame("icon_shop", icons, name))
                perk.add(sprite("icon_rank", ranks, "rank_16"))
                perk.add(sprite("icon_rank_medium", ranks, "rank_24"))
                perk.add(sprite("icon_rank_big", ranks, "rank_32"))
    return root


# ---------------------------------------------------------------- levels

class Level:
    """One world's level file, background, mask and props, from its plan."""

    def __init__(self, plan, sheets):
        self.plan = plan
        self.sheets = sheets
        self.offset = geometry.offset(plan)
        n = plan.number
        self.file_name = "game/levels/world_%d.xml" % n
        self.background_name = "game/levels/world_%d.png" % n
        self.mask_name = "game/levels/world_%d.mask" % n
        self.roads = {pid: spline.polyline(points) for pid, points in plan.paths.items()}
        self.trails = {sid: spline.polyline(points) for sid, (_, points) in plan.satellites.items()}
        self.river = spline.polyline(plan.river)
        self.places = [plan.base] + list(plan.pads)
        self.bridge = self.find_bridge()
        self.crossroad = self.find_crossroad()
        self.props = self.place_props()

    # -- geometry

    def clearance(self, x, y, trees=True):
        """Distance from a point to the nearest edge of anything a tower or a
        tree must not cover."""
        best = min(spline.distance_to(line, x, y) - ROAD_HALF for line in self.roads.values())
        for line in self.trails.values():
            best = min(best, spline.distance_to(line, x, y) - TRAIL_HALF)
        best = min(best, spline.distance_to(self.river, x, y) - RIVER_HALF - 6)
        bx, by = self.plan.base
        best = min(best, box_distance(x - bx, y - by, BASE_HALF[0], BASE_HALF[1]))
        for px, py in self.plan.pads:
            best = min(best, box_distance(x - px, y - py, PAD_HALF, PAD_HALF))
        if trees:
            for _, px, py, radius in self.props:
                best = min(best, math.hypot(x - px, y - py) - radius)
        return best

    def find_bridge(self):
        """Where the bridge's road crosses the river, and its two ends on the road."""
        road = self.roads[self.plan.bridge.path]
        cx, cy = self.plan.bridge.centre
        _, i = spline.nearest(road, cx, cy)
        crossing = road[i]
        ends = []
        for step in (-1, 1):
            j, walked = i, 0.0
            while 0 < j < len(road) - 1 and walked < 46.0:
                walked += math.hypot(road[j + step][0] - road[j][0], road[j + step][1] - road[j][1])
                j += step
            ends.append((round(road[j][0]), round(road[j][1])))
        return (round(crossing[0]), round(crossing[1])), ends[0], ends[1]

    def find_crossroad(self):
        """The first crossing of roads 0 and 1 away from the base."""
        a, b = self.roads[0], self.roads[1]
        bx, by = self.plan.base
        for (ax0, ay0), (ax1, ay1) in zip(a, a[1:]):
            for (bx0, by0), (bx1, by1) in zip(b, b[1:]):
                hit = intersect(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1)
                if hit and math.hypot(hit[0] - bx, hit[1] - by) > 150:
                    return (round(hit[0]), round(hit[1]))
        raise ValueError("world %d: roads 0 and 1 do not cross" % self.plan.number)

    def place_props(self):
        """Trees in the forests, bushes and rocks in the open, crates and a
        flag at the base; (template, x, y, radius) sorted top to bottom."""
        rng = Random(500 + self.plan.number)
        ox, oy = self.offset
        low = (-ox - 10, -oy - 10)
        high = (self.plan.background[0] - ox + 10, self.plan.background[1] - oy + 10)
        props = []
        self.props = props

        def fits(x, y, radius, margin):
            if not (low[0] <= x <= high[0] and low[1] <= y <= high[1]):
                return False
            if self.clearance(x, y, trees=False) < radius + margin:
                return False
            return all(math.hypot(x - px, y - py) >= 0.8 * (radius + pr) for _, px, py, pr in props)

        for cx, cy, r in self.plan.forests:
            for _ in range(int(r * r / 120)):
                a, d = rng.uniform(0, 2 * math.pi), r * math.sqrt(rng.next())
                x, y = cx + d * math.cos(a), cy + d * math.sin(a)
                big = rng.next() < 0.55
                radius = 28.0 if big else 19.0
                if fits(x, y, radius, 6):
                    props.append((0 if big else 1, round(x), round(y), radius))
        for template, count, radius in ((2, 16, 12.0), (3, 9, 14.0)):
            for _ in range(count * 6):
                if count <= 0:
                    break
                x, y = rng.uniform(low[0], high[0]), rng.uniform(low[1], high[1])
                if fits(x, y, radius, 10):
                    props.append((template, round(x), round(y), radius))
                    count -= 1
        bx, by = self.plan.base
        for template, dx, dy in ((4, -58, 66), (4, 70, -60), (5, -72, -40), (4, 76, 58)):
            x, y = bx + dx, by + dy
            radius = 15.0 if template == 4 else 8.0
            if fits(x, y, radius, 4):
                props.append((template, x, y, radius))
        props.sort(key=lambda p: (p[2], p[1]))
        return props

    # -- files

    def paint(self):
        ox, oy = self.offset
        w, h = self.plan.background
        scene = terrain.Scene(w, h)

        def moved(points):
            return [(x + ox, y + oy) for x, y in points]

        scene.roads = [moved(line) for line in self.roads.values()]
        scene.trails = [moved(line) for line in self.trails.values()]
        scene.river = moved(self.river)
        scene.river_half = RIVER_HALF
        scene.craters = [(x + ox, y + oy, r) for x, y, r in self.plan.craters]
        scene.pads = [(x + ox, y + oy, PAD_HALF) for x, y in self.plan.pads]
        scene.shade_spots = [(x + ox + 3, y + oy + 4, r * 1.05) for t, x, y, r in self.props if t in (0, 1)]
        style = terrain.Winter if self.plan.number == 1 else terrain.Summer
        return terrain.paint(scene, style, 100 + self.plan.number)

    def mask(self):
        columns, rows = geometry.FRAME[0] // CELL, geometry.FRAME[1] // CELL
        forced = {(int(x // CELL), int(y // CELL)) for x, y in self.places}
        return terrain.build_mask(columns, rows, CELL, (0, 0), [self.clearance], forced)

    def background(self):
        props_sheet = self.sheets["props", self.plan.number]
        w, h = self.plan.background
        b = Element("background", [("mask", self.mask_name), ("box_exploding_pos", point(self.plan.base))])
        b.sub("background", [("texture", self.background_name), ("rect", "0,0,%d,%d" % (w, h)),
                             ("position", "0,0")])
        templates = b.sub("objectslist")
        for name in PROP_NAMES:
            templates.add(sprite("object", props_sheet, name, fps=6))
        objects = b.sub("objects")
        for template, x, y, _ in self.props:
            objects.sub("object", [("id", template), ("position", point((x, y)))])
        base = b.sub("base")
        base.add(sprite("ruins", props_sheet, "base_ruins", position=self.plan.base))
        base.add(sprite("box", props_sheet, "base_box", position=self.plan.base))
        paths = b.sub("pathes")
        for pid, points in self.plan.paths.items():
            path = paths.sub("path", [("id", pid)])
            for p in points:
                path.sub("point", [("point", point(p))])
        satellites = b.sub("satellite_pathes")
        for sid, (owner, points) in self.plan.satellites.items():
            satellite = satellites.sub("satellite", [("id", sid), ("satellite_of", owner)])
            for p in points:
                satellite.sub("point", [("point", point(p))])
        centre, enter, leave = self.bridge
        bridges = b.sub("bridges")
        bridges.add(sprite("bridge", props_sheet, "bridge", position=centre,
                           extra=[("enter_pos", point(enter)), ("exit_pos", point(leave))]))
        b.sub("crossroads").sub("crossroad", [("position", point(self.crossroad)), ("radius", 36)])
        places = b.sub("extra_tower_places")
        for p in self.places:
            places.sub("place", [("position", point(p))])
        return b

    def document(self):
        root = Element("level")
        missions_sheet = self.sheets["missions"]
        number = self.plan.number
        for index, (money, lives, finish, icon, waves) in enumerate(campaign.MISSIONS[number]):
            mission = root.sub("mission", [("money_start", money), ("lives", lives), ("money_finish", finish),
                                           ("supplies_start", campaign.SUPPLIES_START[number][index]),
                                           ("enemies_count_by_type", campaign.enemies_count_by_type(waves))])
            mission.add(self.background())
            mission.add(sprite("mission_icon", missions_sheet, icon,
                               extra=[("need_show_index", 0 if icon == "star" else 1)]))
            # The start view's picture: the world's ground from tools/images/make_mission_goals.py.
            images = mission.sub("mission_start_view_images", [("size", "256,192"), ("anchor", 4), ("position", "-212,-80")])
            images.sub("image", [("tag", "picture"), ("texture", "game/textures/mission_goals.png"),
                                 ("rect", "%d,128,256,192" % (256 * number)), ("position", "0,0")])
            entries = mission.sub("waves")
            for wave in waves:
                enemies = entries.sub("wave").sub("enemies")
                for unit, count, path, start, delta, *boss in wave:
                    enemy = enemies.sub("enemy", [("enemy_id", unit), ("path_id", path), ("count", count),
                                                  ("start_time", start), ("delta_time", delta)])
                    if boss:
                        enemy.set("boss", boss[0]).set("factor_health", boss[1]).set("color", "FFF4B4A8")
        return root


def box_distance(dx, dy, hw, hh):
    qx, qy = abs(dx) - hw, abs(dy) - hh
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0)


def intersect(ax, ay, bx, by, cx, cy, dx, dy):
    rx, ry, sx, sy = bx - ax, by - ay, dx - cx, dy - cy
    den = rx * sy - ry * sx
    if den == 0:
        return None
    t = ((cx - ax) * sy - (cy - ay) * sx) / den
    u = ((cx - ax) * ry - (cy - ay) * rx) / den
    if 0 <= t <= 1 and 0 <= u <= 1:
        return (ax + rx * t, ay + ry * t)
    return None


# ---------------------------------------------------------------- interceptors

def interceptors(sheets):
    """Per world one entry per control tower name (every node of the type-1
    tree) with its interceptor: sprite, flight, health, fall and cannons."""
    sheet = sheets["interceptors"]
    root = Element("interceptors_file")
    entries = root.sub("worlds")
    for plan in geometry.WORLDS:
        entry = entries.sub("world", [("world_number", plan.number)])
        for values in walk(campaign.TREE[1]):
            name = values["tower_name"]
            strike, flight, cannons = campaign.INTERCEPTORS[name]
            tower = entry.sub(name, list(strike.items()))
            plane = sprite("interceptor", sheet, "interceptor", extra=list(flight.items()))
            holder = plane.sub("cannons")
            for mount, keys in cannons:
                cannon = sprite("cannon", sheet, "interceptor_gun", position=mount)
                for key, value in keys.items():
                    cannon.set(key, value)
                holder.add(cannon)
            plane.sub("aircraft", [("altitude", 34), ("altitude_lower", 18), ("shadow_color", "50000000")])
            tower.add(plane)
    return root
