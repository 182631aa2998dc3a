"""The two worlds' ground plans: roads, trails, river, bridge, crossroad, base.

Every position is in frame coordinates (the 1024 x 768 frame the level file
uses); a larger background adds the level offset when it is painted. Roads
start outside the frame, so enemies drive in from off screen.
"""

FRAME = (1024, 768)


class Plan:
    """A world's ground plan; the base's roof and every pad are tower places."""

    def __init__(self, **values):
        self.__dict__.update(values)


WORLD_0 = Plan(
    number=0,
    background=(1024, 768),
    paths={
        # West road: over the river bridge, through the crossroad, to the base.
        0: [(-70, 236), (70, 246), (190, 298), (300, 300), (410, 300), (515, 340),
            (610, 420), (720, 522), (835, 592), (902, 612)],
        # North road: down through the crossroad, round to the base from below.
        1: [(702, -70), (694, 60), (652, 172), (612, 282), (588, 392), (598, 500),
            (660, 602), (770, 668), (872, 652), (906, 634)],
        # East road: a short run in from the right.
        2: [(1094, 150), (990, 168), (890, 226), (842, 326), (872, 438), (922, 528),
            (930, 600)],
    },
    satellites={
        # A field trail north of the west road (troopers step onto it).
        10: (0, [(6, 238), (72, 200), (142, 204), (196, 248), (234, 292)]),
        # A track east of the north road.
        11: (1, [(693, 48), (744, 108), (748, 190), (704, 250), (624, 286)]),
    },
    river=[(252, -70), (284, 120), (298, 300), (330, 480), (312, 650), (336, 840)],
    bridge=Plan(path=0, centre=(300, 300)),
    base=(944, 630),
    pads=[(380, 178)],
    craters=[(150, 360, 22), (470, 470, 18), (540, 250, 14), (820, 420, 17), (236, 620, 20),
             (980, 330, 13), (430, 690, 16), (110, 120, 12)],
    forests=[(40, 70, 120), (70, 660, 130), (470, 740, 70), (990, 40, 100),
             (770, 350, 45), (480, 110, 50), (1010, 750, 55)],
    weather="",
)

WORLD_1 = Plan(
    number=1,
    background=(1280, 960),
    paths={
        # East road: over the frozen river, through the crossroad, to the base.
        0: [(1190, 332), (1010, 340), (880, 330), (760, 330), (640, 338), (540, 370),
            (440, 410), (330, 430), (220, 436), (140, 436)],
        # North road: down from the hills through the crossroad, round by the south.
        1: [(418, -140), (430, 20), (468, 160), (486, 290), (476, 410), (440, 520),
            (360, 590), (250, 580), (170, 500), (138, 450)],
        # South road: up from the valley; its last stretch is the north road's.
        2: [(620, 900), (600, 770), (540, 690), (440, 640), (360, 590), (250, 580),
            (170, 500), (138, 450)],
    },
    satellites={
        10: (0, [(1100, 332), (1040, 282), (962, 262), (892, 292), (850, 326)]),
        11: (1, [(428, 28), (380, 90), (372, 180), (410, 262), (472, 300)]),
    },
    river=[(812, -180), (776, 150), (760, 330), (784, 600), (752, 1000)],
    bridge=Plan(path=0, centre=(760, 330)),
    base=(86, 440),
    pads=[(620, 200)],
    craters=[(300, 300, 20), (600, 520, 18), (920, 520, 22), (1000, 150, 15), (250, 740, 16),
             (560, 100, 14), (-60, 200, 18), (1100, 820, 20), (880, 700, 14)],
    forests=[(-70, 30, 150), (200, 160, 70), (1130, 110, 130), (1080, 680, 140),
             (-60, 800, 130), (660, 880, 90), (330, 900, 70), (920, -60, 90), (600, 560, 40)],
    weather="",
)

WORLDS = [WORLD_0, WORLD_1]


def offset(plan):
    """The level offset: a 1024 x 768 frame centred in a larger background."""
    return ((plan.background[0] - FRAME[0]) // 2, (plan.background[1] - FRAME[1]) // 2)
