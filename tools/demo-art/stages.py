"""The looks of the five stages after Egypt: for each, the ground around the field, the
field's floor, its walls, its three bricks (one, two and three hits) and the pieces of its
own (columns, plants, glass, gratings, barrels, crates), drawn with the tools of images.py
and meshes.py. Every picture tiles where the meshes repeat it."""
import math
import random

import images
import meshes
from images import Picture, flat, fractal, framed, mix, radial, smooth, stone


def tiled_stone(size, seed, base, dark, block, joint_colour, shift=0, grain=0.35):
    """Square-cut stone in courses of the block size, every other course shifted."""
    def joints(x, y):
        row = y // block
        s = shift if row % 2 else 0
        return min(y % block, block - y % block, (x + s) % block, block - (x + s) % block)

    return stone(size, size, seed, base, dark, joints, joint_colour, grain)


def veined(picture, seed, colour, strength, period=(3, 6)):
    """Marble veins: thin dark lines where a smooth noise crosses its middle."""
    noise = fractal(seed, period)
    for y in range(picture.height):
        for x in range(picture.width):
            n = noise(x / picture.width, y / picture.height)
            line = max(0.0, 1 - abs(n - 0.5) / 0.025)
            if line > 0:
                picture.blend(x, y, colour, strength * line)
    return picture


# Antiquity: a marble temple floor on an island in a deep blue sea.

def sea():
    """Deep water with broken crests of light."""
    picture = Picture(128, 128)
    noise = fractal(301, (4, 8, 16))
    foam = fractal(303, (8, 16))
    for y in range(128):
        for x in range(128):
            n = noise(x / 128, y / 128)
            wave = math.sin((x / 128 * 3 + y / 128 * 5 + 0.8 * n) * 2 * math.pi)
            colour = mix([14, 52, 104], [36, 104, 160], n)
            crest = smooth((wave - 0.8) / 0.2) * smooth((foam(x / 128, y / 128) - 0.45) / 0.2)
            picture.put(x, y, mix(colour, [190, 226, 246], 0.55 * crest) + [255])
    return picture


def marble_floor():
    """Large white slabs, every other one faintly grey, with fine veins."""
    picture = tiled_stone(128, 311, [238, 234, 226], [206, 200, 192], 64, [150, 144, 136], grain=0.5)
    for y in range(128):
        for x in range(128):
            if (x // 64 + y // 64) % 2:
                p = picture.at(x, y)
                picture.put(x, y, [p[0] * 0.9, p[1] * 0.91, p[2] * 0.94, 255])
    return veined(picture, 313, [120, 116, 124], 0.6)


def marble_wall():
    """Marble courses with a band of the key pattern along their top."""
    picture = tiled_stone(64, 317, [232, 226, 214], [196, 188, 176], 32, [140, 132, 120], shift=16)
    veined(picture, 319, [130, 124, 130], 0.45)
    key = ["11111111", "10000001", "10111101", "10100101", "10100101", "10000101", "11111101", "00000001"]
    for y in range(8):
        for x in range(64):
            if key[y][x % 8] == "1":
                picture.put(x, y + 2, [150, 60, 40, 255])
    return picture


def marble_brick():
    brick = framed(64, 32, 321, [240, 236, 228], [212, 206, 198], [150, 144, 136], 3)
    return veined(brick, 323, [110, 108, 120], 0.55, (2, 4))


def terracotta_brick():
    """An amphora's red clay with a black band and its white dots."""
    def band(x, y, colour):
        if 11 <= y <= 20:
            return [30, 22, 18] if not (y == 15 and x % 8 == 3) else [236, 220, 190]
        return colour

    return framed(64, 32, 327, [206, 104, 56], [160, 70, 36], [90, 38, 18], 3, band)


def bronze_brick():
    """Polished bronze with a round boss, as on a shield."""
    def boss(x, y, colour):
        r = math.hypot(x - 31.5, (y - 15.5) * 1.6) / 11
        if r < 1:
            return mix(colour, [255, 226, 160], 0.55 * (1 - r))
        if r < 1.15:
            return [c * 0.6 for c in colour]
        return colour

    return framed(64, 32, 331, [196, 130, 62], [128, 78, 34], [70, 40, 14], 3, boss)


# Maiya: mossy stone among the leaves of the jungle.

def jungle():
    picture = Picture(128, 128)
    noise = fractal(401, (4, 8, 16, 32))
    leaves = fractal(403, (8, 16))
    for y in range(128):
        for x in range(128):
            n, l = noise(x / 128, y / 128), leaves(x / 128, y / 128)
            colour = mix([18, 50, 20], [62, 120, 40], smooth((l - 0.35) / 0.4))
            colour = mix(colour, [80, 64, 36], 0.35 * smooth((0.45 - n) / 0.1))
            picture.put(x, y, colour + [255])
    return picture


def moss(picture, seed, amount):
    noise = fractal(seed, (4, 8, 16))
    for y in range(picture.height):
        for x in range(picture.width):
            n = noise(x / picture.width, y / picture.height)
            if n > 1 - amount:
                picture.blend(x, y, [70, 110, 40], min(0.8, (n - 1 + amount) / amount * 1.6))
    return picture


def maiya_floor():
    return moss(tiled_stone(128, 411, [150, 150, 128], [104, 106, 88], 32, [52, 56, 40], shift=16), 413, 0.35)


def maiya_wall():
    """Carved courses: a stepped spiral in every block, half grown over."""
    picture = tiled_stone(64, 417, [156, 150, 124], [112, 108, 86], 32, [56, 54, 40], shift=16)
    spiral = ["1111111", "1000001", "1011101", "1010101", "1010001", "1011111", "1000000"]
    for y in range(64):
        for x in range(64):
            s = 16 if (y // 32) % 2 else 0
            u, v = ((x + s) % 32) - 9, (y % 32) - 9
            if 0 <= u < 14 and 0 <= v < 14 and spiral[v // 2][u // 2] == "1":
                p = picture.at(x, y)
                picture.put(x, y, [p[0] * 0.62, p[1] * 0.62, p[2] * 0.6, 255])
    return moss(picture, 419, 0.3)


def jade_brick():
    def swirl(x, y, colour):
        t = math.sin(x * 0.2 + 2.5 * math.sin(y * 0.25)) * 0.5 + 0.5
        return mix(colour, [170, 240, 190], 0.3 * t ** 3)

    return framed(64, 32, 421, [60, 170, 110], [24, 110, 70], [10, 56, 34], 3, swirl)


def obsidian_brick():
    def sheen(x, y, colour):
        t = max(0.0, 1 - abs(x - y * 1.8 - 10) / 6)
        return mix(colour, [170, 150, 200], 0.5 * t)

    return framed(64, 32, 427, [52, 44, 64], [20, 16, 28], [150, 130, 190], 3, sheen)


def sun_brick():
    """Gold of the sun, with its stepped face in turquoise."""
    face = {(x, y) for x in range(24, 40) for y in range(8, 24) if min(x - 24, 39 - x, y - 8, 23 - y) in (0, 1, 4, 5)}

    def inlay(x, y, colour):
        return [40, 170, 170] if (x, y) in face else colour

    return framed(64, 32, 431, [240, 178, 48], [176, 110, 26], [100, 60, 14], 3, inlay)


def palm_leaf():
    """A palm frond's green, veined along its length."""
    picture = Picture(64, 32)
    for y in range(32):
        for x in range(64):
            rib = abs(y - 15.5) < 1.2
            vein = (x + abs(y - 15.5) * 1.4) % 6 < 1
            colour = [170, 200, 90] if rib else mix([40, 120, 40], [90, 170, 60], y / 31)
            if vein and not rib:
                colour = [c * 0.75 for c in colour]
            picture.put(x, y, colour + [255])
    return picture


# Asia: red lacquer and tatami in a garden of raked gravel.

def gravel():
    """Raked gravel: fine grain in parallel furrows."""
    picture = Picture(128, 128)
    noise = fractal(501, (16, 32, 64))
    bend = fractal(503, (2, 4))
    for y in range(128):
        for x in range(128):
            rake = 0.5 + 0.5 * math.sin((y / 128 * 12 + 0.6 * bend(x / 128, y / 128)) * 2 * math.pi)
            colour = mix([168, 166, 156], [224, 222, 212], 0.5 * noise(x / 128, y / 128) + 0.5 * rake)
            picture.put(x, y, colour + [255])
    return picture


def tatami():
    """Straw mats in a pattern of two, with their dark cloth borders."""
    picture = Picture(128, 128)
    noise = fractal(511, (8, 64))
    for y in range(128):
        for x in range(128):
            horizontal = (x // 64 + y // 64) % 2 == 0
            along, across = (x % 64, y % 64) if horizontal else (y % 64, x % 64)
            weave = 0.5 + 0.5 * math.sin(across * 2.6)
            colour = mix([168, 170, 96], [206, 202, 132], 0.5 * weave + 0.5 * noise(x / 128, y / 128))
            if across < 3 or across > 60:
                colour = [40, 48, 40]
            elif along < 1 or along > 62:
                colour = [110, 104, 60]
            picture.put(x, y, colour + [255])
    return picture


def lacquer_wall():
    """Red lacquered boards between black posts, a gold line along their top."""
    picture = Picture(64, 64)
    noise = fractal(517, (4, 16))
    for y in range(64):
        for x in range(64):
            colour = mix([150, 24, 20], [196, 44, 32], noise(x / 64, y / 64))
            if x % 32 < 4:
                colour = [34, 20, 18]
            if 4 <= y <= 6:
                colour = [230, 180, 70]
            picture.put(x, y, colour + [255])
    return picture


def porcelain_brick():
    """White porcelain painted with blue waves."""
    def waves(x, y, colour):
        for row in (10, 21):
            if abs(y - row - 2.5 * math.sin(x * 0.4)) < 1.1:
                return [40, 70, 170]
        return colour

    return framed(64, 32, 521, [244, 244, 248], [210, 214, 226], [120, 130, 160], 3, waves)


def bamboo_brick():
    """Bamboo canes side by side, their knots in a row."""
    def canes(x, y, colour):
        shade = 0.8 + 0.2 * math.sin((x % 8) / 8 * math.pi)
        colour = [c * shade for c in colour]
        return [c * 0.7 for c in colour] if abs(y - 15.5) < 1.5 or x % 8 == 0 else colour

    return framed(64, 32, 527, [190, 190, 90], [140, 146, 58], [70, 74, 30], 3, canes)


def black_lacquer_brick():
    """Black lacquer with a gold cloud scroll."""
    def cloud(x, y, colour):
        for cx in (20, 44):
            r = math.hypot(x - cx, (y - 16) * 1.5)
            if abs(r - 7) < 1 or (abs(r - 3.5) < 0.9 and y < 16):
                return [236, 188, 80]
        return colour

    return framed(64, 32, 531, [40, 30, 32], [14, 10, 12], [140, 40, 30], 3, cloud)


def glass():
    """Pale green glass, clear in its middle and frosted towards its frame."""
    picture = Picture(32, 32, [0, 0, 0, 0])
    for y in range(32):
        for x in range(32):
            border = min(x, y, 31 - x, 31 - y)
            alpha = 230 if border < 2 else 70 + 60 * (1 - smooth(border / 10))
            streak = 50 if abs(x - y - 6) < 2 or abs(x - y + 10) < 1 else 0
            picture.put(x, y, [200, 240, 224, alpha + streak])
    return picture


# Medieval: a castle yard of cobbles in the green.

def meadow():
    picture = Picture(128, 128)
    noise = fractal(601, (4, 8, 16, 32))
    blades = random.Random(603)
    for y in range(128):
        for x in range(128):
            picture.put(x, y, mix([44, 92, 32], [92, 140, 50], noise(x / 128, y / 128)) + [255])
    for _ in range(600):
        x, y = blades.randrange(128), blades.randrange(128)
        picture.blend(x, y, [150, 190, 80], 0.6)
        picture.blend(x, (y + 1) % 128, [120, 170, 60], 0.4)
    for _ in range(40):
        x, y = blades.randrange(128), blades.randrange(128)
        picture.put(x, y, [240, 236, 200, 255])
    return picture


def cobbles():
    """Round stones set in dark mortar."""
    cells = random.Random(611)
    centres = [(cells.uniform(0, 128), cells.uniform(0, 128)) for _ in range(90)]
    tone = [cells.uniform(0.8, 1.1) for _ in centres]
    noise = fractal(613, (8, 16, 32))
    picture = Picture(128, 128)
    for y in range(128):
        for x in range(128):
            nearest, second, which = 1e9, 1e9, 0
            for i, (cx, cy) in enumerate(centres):
                dx, dy = min(abs(x - cx), 128 - abs(x - cx)), min(abs(y - cy), 128 - abs(y - cy))
                d = dx * dx + dy * dy
                if d < nearest:
                    nearest, second, which = d, nearest, i
                elif d < second:
                    second = d
            edge = math.sqrt(second) - math.sqrt(nearest)
            grey = mix([108, 104, 98], [170, 164, 152], noise(x / 128, y / 128))
            colour = [c * tone[which] for c in grey]
            if edge < 1.5:
                colour = [44, 40, 36]
            elif edge < 3.5:
                colour = [c * (0.75 + 0.25 * (edge - 1.5) / 2) for c in colour]
            picture.put(x, y, colour + [255])
    return picture


def castle_wall():
    return tiled_stone(64, 617, [150, 150, 150], [100, 102, 106], 16, [52, 52, 56], shift=8, grain=0.4)


def oak_brick():
    """Oak boards with their grain, bound by two iron straps."""
    def boards(x, y, colour):
        grain = 0.85 + 0.15 * math.sin(x * 0.5 + 4 * math.sin(y * 0.3))
        colour = [c * grain for c in colour]
        if y in (10, 21):
            colour = [c * 0.6 for c in colour]
        if 12 <= x <= 15 or 48 <= x <= 51:
            colour = [70, 70, 76]
        return colour

    return framed(64, 32, 621, [170, 118, 66], [120, 80, 40], [60, 38, 18], 3, boards)


def iron_brick():
    def rivets(x, y, colour):
        return [210, 210, 220] if (x % 10 == 5 and y in (6, 25)) else colour

    return framed(64, 32, 627, [120, 124, 134], [72, 76, 86], [30, 32, 38], 3, rivets)


def crest_brick():
    """A herald's shield: red and gold quarters."""
    def quarters(x, y, colour):
        inside = abs(x - 31.5) < 12 - max(0, y - 18) * 0.9 and 4 <= y <= 29
        if not inside:
            return colour
        gold = (x < 32) == (y < 16)
        return [236, 190, 60] if gold else [180, 30, 36]

    return framed(64, 32, 631, [40, 60, 130], [20, 32, 80], [10, 16, 40], 3, quarters)


def barrel():
    """Staves of a powder barrel with its iron hoops and a red warning band."""
    picture = Picture(64, 32)
    for y in range(32):
        for x in range(64):
            shade = 0.75 + 0.25 * math.sin((x % 8) / 8 * math.pi)
            colour = [150 * shade, 96 * shade, 52 * shade]
            if y in (3, 4, 27, 28):
                colour = [60, 60, 66]
            elif 13 <= y <= 18:
                colour = [190, 30, 24]
            picture.put(x, y, colour + [255])
    return picture


def grating():
    """Black iron bars and their crossbars."""
    picture = Picture(32, 32)
    for y in range(32):
        for x in range(32):
            bar = x % 8 < 3 or y % 16 < 3
            picture.put(x, y, ([70, 72, 80] if bar else [26, 26, 30]) + [255])
    return picture


# America: a frontier town's boards in the red rock of the canyon.

def canyon():
    picture = Picture(128, 128)
    noise = fractal(701, (4, 8, 16, 32))
    for y in range(128):
        for x in range(128):
            n = noise(x / 128, y / 128)
            strata = 0.5 + 0.5 * math.sin((y / 128 * 5 + 0.8 * n) * 2 * math.pi)
            colour = mix([150, 62, 32], [214, 120, 64], 0.6 * n + 0.4 * strata)
            crack = max(0.0, 1 - abs(n - 0.52) / 0.012)
            picture.put(x, y, mix(colour, [70, 28, 16], 0.7 * crack) + [255])
    return picture


def planks():
    """Weathered boards laid along the field, their nails at the joints."""
    picture = Picture(128, 128)
    noise = fractal(711, (4, 32))
    for y in range(128):
        for x in range(128):
            board = x // 32
            grain = 0.86 + 0.14 * math.sin(y * 0.2 + board * 1.7 + 3 * noise(x / 128, y / 128))
            colour = [c * grain for c in mix([150, 104, 62], [186, 138, 86], (board * 3 % 4) / 3)]
            if x % 32 in (0, 1):
                colour = [58, 38, 22]
            if (y + board * 40) % 128 in (0, 1):
                colour = [70, 46, 26]
            if x % 32 in (5, 26) and (y + board * 40) % 128 in (5, 6):
                colour = [40, 40, 44]
            picture.put(x, y, colour + [255])
    return picture


def log_wall():
    """Logs laid one on another, round and lit from above."""
    picture = Picture(64, 64)
    noise = fractal(717, (4, 16))
    for y in range(64):
        for x in range(64):
            v = (y % 16) / 15
            light = 0.55 + 0.45 * math.sin(v * math.pi)
            colour = [c * light for c in mix([110, 72, 40], [160, 112, 66], noise(x / 64, y / 64))]
            if y % 16 == 0:
                colour = [40, 26, 14]
            picture.put(x, y, colour + [255])
    return picture


def adobe_brick():
    return framed(64, 32, 721, [214, 160, 112], [176, 120, 80], [110, 70, 40], 3)


def turquoise_brick():
    """Turquoise with its dark matrix veins, set in silver."""
    brick = framed(64, 32, 727, [60, 190, 180], [30, 140, 140], [200, 204, 210], 3)
    return veined(brick, 729, [40, 50, 44], 0.8, (3, 6))


def silver_brick():
    """Stamped silver with a five-pointed star."""
    def star(x, y, colour):
        u, v = (x - 31.5) / 10, (y - 16) / 10
        r, a = math.hypot(u, v), math.atan2(v, u) + math.pi / 2
        reach = 0.5 + 0.5 * (0.5 + 0.5 * math.cos(a * 5)) ** 2
        return mix(colour, [250, 244, 210], 0.7) if r < reach else colour

    return framed(64, 32, 731, [196, 200, 210], [130, 136, 150], [70, 74, 86], 3, star)


def crate():
    """A wooden crate: boards in a frame with a cross brace."""
    picture = Picture(32, 32)
    for y in range(32):
        for x in range(32):
            colour = [176, 128, 72] if (y // 8) % 2 else [160, 114, 62]
            if min(x, y, 31 - x, 31 - y) < 3 or abs(x - y) < 2:
                colour = [120, 80, 40]
            picture.put(x, y, colour + [255])
    return picture


PICTURES = {
    "sea.png": sea,
    "marble_floor.png": marble_floor,
    "marble_wall.png": marble_wall,
    "brick_marble.png": marble_brick,
    "brick_terracotta.png": terracotta_brick,
    "brick_bronze.png": bronze_brick,
    "jungle.png": jungle,
    "maiya_floor.png": maiya_floor,
    "maiya_wall.png": maiya_wall,
    "brick_jade.png": jade_brick,
    "brick_obsidian.png": obsidian_brick,
    "brick_sun.png": sun_brick,
    "palm_leaf.png": palm_leaf,
    "gravel.png": gravel,
    "tatami.png": tatami,
    "lacquer_wall.png": lacquer_wall,
    "brick_porcelain.png": porcelain_brick,
    "brick_bamboo.png": bamboo_brick,
    "brick_black_lacquer.png": black_lacquer_brick,
    "glass.tga": glass,
    "meadow.png": meadow,
    "cobbles.png": cobbles,
    "castle_wall.png": castle_wall,
    "brick_oak.png": oak_brick,
    "brick_iron.png": iron_brick,
    "brick_crest.png": crest_brick,
    "barrel.png": barrel,
    "grating.png": grating,
    "canyon.png": canyon,
    "planks.png": planks,
    "log_wall.png": log_wall,
    "brick_adobe.png": adobe_brick,
    "brick_turquoise.png": turquoise_brick,
    "brick_silver.png": silver_brick,
    "crate.png": crate,
    # The green and blue teleport gates' glow and ring, as the red ones have theirs.
    "gate_glow_green.tga": lambda: radial(64, [80, 255, 120], lambda r: 0.9 * (1 - smooth(r)) ** 1.5),
    "gate_glow_blue.tga": lambda: radial(64, [80, 150, 255], lambda r: 0.9 * (1 - smooth(r)) ** 1.5),
    "gate_ring_green.png": lambda: flat([110, 255, 140]),
    "gate_ring_blue.png": lambda: flat([110, 170, 255]),
}


def palm():
    """A palm's crown: five fronds drooping from its top, a box apiece."""
    crown = meshes.Mesh()
    for i in range(5):
        a = 2 * math.pi * i / 5
        frond = meshes.box(0, 7, -0.3, 0.3, -1.6, 1.6)
        c, s = math.cos(a), math.sin(a)
        frond.positions = [(x * c - z * s, y - x * 0.35 + 3, x * s + z * c) for x, y, z in frond.positions]
        frond.normals = [(nx * c - nz * s, ny, nx * s + nz * c) for nx, ny, nz in frond.normals]
        crown.add(frond)
    return crown.add(meshes.cylinder(0, 0, 0.8, -3, 3, sides=8))


MESHES = {
    "column": lambda: meshes.cylinder(0, 0, 3.6, -3, 2.2, 16).add(meshes.box(-4.4, 4.4, 2.2, 3, -4.4, 4.4)),
    "palm": palm,
    "barrel": lambda: meshes.cylinder(0, 0, 3.6, -3, 3, 14),
    "crate": lambda: meshes.box(-4, 4, -4, 4, -4, 4),
    "grating": lambda: meshes.box(-8, 8, -3, 3, -0.6, 0.6),
    "glass_pane": lambda: meshes.box(-8, 8, -3, 3, -0.8, 0.8),
    "crusher": lambda: meshes.box(-14, 14, -2, 2, -1.2, 1.2).add(meshes.cylinder(0, 0, 2.4, -3, 3, 12)),
}


# The prizes the Egypt levels do not drop, in the balls of images.py with glyphs of their own.
images.GLYPHS.update({
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
})
PICTURES.update({
    "prize_smart_rocket.png": lambda: images.prize_ball([200, 60, 170], "S"),
    "prize_ballistic.png": lambda: images.prize_ball([110, 30, 90], "B"),
    "prize_bar.png": lambda: images.prize_ball([230, 170, 40], "H"),
    "prize_slow.png": lambda: images.prize_ball([60, 150, 200], "T"),
})
# The barrier's pieces behind the paddle, ten units wide each.
MESHES["barrier"] = lambda: meshes.box(-5, 5, -2, 2, -1, 1)
PICTURES["barrier.png"] = lambda: flat([255, 210, 90])
