"""The demo game's pictures, drawn pixel by pixel: opaque ones as PNG, those with an alpha
channel as 32-bit TGA (the graph server blends only TGA pictures of depth 32). The same
seeds always give the same pixels."""
import math
import random
import struct
import zlib


class Picture:
    def __init__(self, width, height, fill=(0, 0, 0, 255)):
        self.width, self.height = width, height
        self.pixels = [list(fill) for _ in range(width * height)]

    def at(self, x, y):
        return self.pixels[y * self.width + x]

    def put(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = [clamp(c) for c in rgba]

    def blend(self, x, y, rgb, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            p = self.at(x, y)
            a = min(1.0, alpha)
            for i in range(3):
                p[i] = clamp(p[i] * (1 - a) + rgb[i] * a)
            p[3] = clamp(p[3] + (255 - p[3]) * a)

    def png(self):
        rows = b"".join(b"\0" + bytes(c for p in self.pixels[y * self.width:(y + 1) * self.width] for c in p[:3])
                        for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")

    def tga(self):
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, self.width, self.height, 32, 0x28)
        body = bytes(c for p in self.pixels for c in (p[2], p[1], p[0], p[3]))
        return header + body


def clamp(value):
    return max(0, min(255, int(round(value))))


def mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(len(a))]


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


class Noise:
    """Tileable value noise over a grid of the given period."""

    def __init__(self, seed, period):
        rng = random.Random(seed)
        self.period = period
        self.values = [[rng.random() for _ in range(period)] for _ in range(period)]

    def __call__(self, u, v):
        x, y = u * self.period, v * self.period
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = smooth(x - x0), smooth(y - y0)
        p = self.period
        a = self.values[y0 % p][x0 % p]
        b = self.values[y0 % p][(x0 + 1) % p]
        c = self.values[(y0 + 1) % p][x0 % p]
        d = self.values[(y0 + 1) % p][(x0 + 1) % p]
        return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy


def fractal(seed, periods):
    layers = [Noise(seed + i, p) for i, p in enumerate(periods)]

    def value(u, v):
        total, weight, w = 0.0, 0.0, 1.0
        for layer in layers:
            total += layer(u, v) * w
            weight += w
            w *= 0.5
        return total / weight

    return value


def stone(width, height, seed, base, dark, joints, joint_colour, grain=0.35):
    """Stone blocks: a grainy face and darker joints; joints(u, v) gives the distance to the
    nearest joint in pixels."""
    picture = Picture(width, height)
    noise = fractal(seed, (4, 8, 16, 32))
    for y in range(height):
        for x in range(width):
            u, v = x / width, y / height
            n = noise(u, v)
            colour = mix(dark, base, smooth((n - 0.5) / grain + 0.5))
            d = joints(x, y)
            if d < 1.5:
                colour = mix(joint_colour, colour, d / 1.5 * 0.5)
            elif d < 3.0:
                colour = [c * (0.92 + 0.08 * (d - 1.5) / 1.5) for c in colour]
            picture.put(x, y, colour + [255])
    return picture


def ground():
    def joints(x, y):
        return min(x % 64, 64 - x % 64, y % 64, 64 - y % 64)

    # A shade darker and redder than the sandstone bricks that stand on it.
    return stone(128, 128, 11, [196, 158, 112], [158, 120, 82], joints, [96, 70, 46])


def wall():
    def joints(x, y):
        row = y // 16
        shift = 16 if row % 2 else 0
        return min(y % 16, 16 - y % 16, (x + shift) % 32, 32 - (x + shift) % 32)

    return stone(64, 64, 23, [200, 160, 104], [150, 112, 70], joints, [90, 64, 40])


def framed(width, height, seed, base, dark, edge, rim, pattern=None):
    """A brick face: grain, a lit rim at the top and left, a shaded one at the bottom and
    right, and an optional inlay."""
    picture = Picture(width, height)
    noise = fractal(seed, (4, 8, 16))
    for y in range(height):
        for x in range(width):
            n = noise(x / width, y / height)
            colour = mix(dark, base, n)
            border = min(x, y, width - 1 - x, height - 1 - y)
            if border < rim:
                lit = x < width - 1 - rim and y < height - 1 - rim and (x <= y or y < rim) and (x < rim or y < rim)
                colour = mix(colour, [255, 255, 240] if lit else edge, 0.45 if lit else 0.6)
            if pattern:
                colour = pattern(x, y, colour)
            picture.put(x, y, colour + [255])
    return picture


def sand_brick():
    def groove(x, y, colour):
        if 13 <= y <= 14 and 8 <= x <= 55 or y == 18 and 8 <= x <= 55:
            return [c * 0.78 for c in colour]
        return colour

    return framed(64, 32, 31, [232, 204, 150], [200, 168, 112], [130, 98, 60], 3, groove)


def lapis_brick():
    flecks = random.Random(41)
    spots = {(flecks.randrange(4, 60), flecks.randrange(4, 28)) for _ in range(26)}

    def gold(x, y, colour):
        return [236, 196, 90] if (x, y) in spots else colour

    return framed(64, 32, 43, [52, 86, 176], [26, 44, 110], [12, 20, 60], 3, gold)


def gold_brick():
    def sheen(x, y, colour):
        t = math.sin((x + y * 1.6) * 0.11) * 0.5 + 0.5
        return mix(colour, [255, 244, 190], 0.35 * t * t)

    return framed(64, 32, 53, [236, 186, 64], [178, 120, 30], [110, 70, 18], 3, sheen)


def ball():
    picture = Picture(64, 32)
    for y in range(32):
        for x in range(64):
            v = y / 31
            light = 0.55 + 0.45 * math.cos((v - 0.3) * math.pi)
            band = 0.9 if (y // 4) % 2 else 1.0
            grey = 120 + 125 * light * band
            picture.put(x, y, [grey, grey, min(255, grey * 1.05 + 6), 255])
    return picture


def board():
    def stripes(x, y, colour):
        if y in (4, 5, 26, 27) or x % 16 in (0, 1):
            return [230, 190, 80]
        return colour

    return framed(64, 32, 61, [40, 170, 160], [20, 110, 110], [10, 60, 60], 2, stripes)


def board_end():
    return framed(32, 32, 67, [236, 186, 64], [170, 112, 30], [100, 64, 16], 2)


def flat(colour, size=8):
    return Picture(size, size, colour + [255])


def radial(size, rgb, profile):
    """A round soft spot: profile(r) is the alpha at radius r, 0 at the centre, 1 at the rim."""
    picture = Picture(size, size, rgb + [0])
    for y in range(size):
        for x in range(size):
            r = math.hypot((x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1)
            picture.put(x, y, rgb + [255 * profile(r)])
    return picture


def shadow_blob():
    """The bricks' shadow: a square with soft edges, white, the shadow's strength in alpha
    (the blob's material colours it)."""
    size = 64
    picture = Picture(size, size, [255, 255, 255, 0])
    for y in range(size):
        for x in range(size):
            d = min(x + 0.5, y + 0.5, size - x - 0.5, size - y - 0.5) / (size * 0.22)
            picture.put(x, y, [255, 255, 255, 255 * smooth(d)])
    return picture


def board_shadow():
    size = 64
    picture = Picture(size, size, [0, 0, 0, 0])
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            r = math.hypot(u / 0.92, v / 0.2)
            picture.put(x, y, [0, 0, 0, 150 * (1 - smooth(r))])
    return picture


def cursor():
    size = 32
    picture = Picture(size, size, [0, 0, 0, 0])
    outline = [(0, 0), (0, 22), (6, 17), (10, 27), (14, 25), (10, 16), (18, 16)]

    def inside(px, py, polygon):
        hit = False
        for i in range(len(polygon)):
            (x0, y0), (x1, y1) = polygon[i], polygon[(i + 1) % len(polygon)]
            if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    for y in range(size):
        for x in range(size):
            if inside(x + 0.5, y + 0.5, outline):
                edge = any(not inside(x + 0.5 + dx, y + 0.5 + dy, outline) for dx, dy in ((-1.2, 0), (1.2, 0), (0, -1.2), (0, 1.2)))
                picture.put(x, y, [40, 24, 8, 255] if edge else mix([255, 236, 170], [230, 170, 60], y / 28) + [255])
    return picture


def sky():
    """Dusk over the desert: a sky from deep blue to amber, stars, three pyramids and dunes."""
    width = height = 256
    picture = Picture(width, height)
    top, middle, horizon = [18, 22, 62], [96, 64, 120], [246, 160, 82]
    stars = random.Random(71)
    dunes = fractal(73, (3, 6))
    for y in range(height):
        t = y / (height * 0.68)
        colour = mix(top, middle, smooth(t * 1.4)) if t < 0.7 else mix(middle, horizon, smooth((t - 0.7) / 0.3))
        for x in range(width):
            picture.put(x, y, colour + [255])
    for _ in range(90):
        x, y = stars.randrange(width), stars.randrange(int(height * 0.45))
        picture.blend(x, y, [255, 250, 230], 0.35 + 0.6 * stars.random() * (1 - y / (height * 0.45)))
    sun_x, sun_y = 168, 172
    for y in range(height):
        for x in range(width):
            r = math.hypot(x - sun_x, (y - sun_y) * 1.3)
            if r < 60:
                picture.blend(x, y, [255, 226, 150], 0.55 * (1 - r / 60) ** 2)
            if r < 13:
                picture.blend(x, y, [255, 240, 200], smooth((13 - r) / 2))
    for apex_x, apex_y in ((70, 132), (150, 150), (205, 160)):
        for y in range(apex_y, height):
            reach = (y - apex_y) * 1.05
            for x in range(int(apex_x - reach), int(apex_x + reach) + 1):
                lit = x < apex_x
                shade = [112, 72, 58] if lit else [70, 44, 46]
                picture.blend(x, y, shade, 1.0)
    for y in range(height):
        for x in range(width):
            crest = 176 + 14 * math.sin(x * 0.025 + 1) + 10 * dunes(x / width, 0.3)
            if y > crest:
                t = min(1.0, (y - crest) / 60)
                picture.put(x, y, mix([196, 120, 70], [120, 66, 44], t) + [255])
    return picture


def panel():
    """The main interface's stone panel: translucent dark slate in a gold frame."""
    size = 256
    picture = Picture(size, size, [0, 0, 0, 0])
    noise = fractal(83, (4, 8, 16))
    for y in range(size):
        for x in range(size):
            border = min(x, y, size - 1 - x, size - 1 - y)
            n = noise(x / size, y / size)
            if border < 3:
                colour, alpha = [120, 80, 24], 255
            elif border < 9:
                t = (border - 3) / 6
                colour, alpha = mix([255, 220, 120], [200, 140, 40], t), 255
            elif border < 11:
                colour, alpha = [90, 60, 20], 255
            else:
                colour, alpha = mix([24, 28, 48], [52, 50, 70], n), 200
            if border >= 11 and border in (18, 19):
                colour, alpha = [200, 150, 60], 220
            picture.put(x, y, colour + [alpha])
    return picture


def face_icon():
    """The lives icon beside the lives caption: a small paddle."""
    size = 32
    picture = Picture(size, size, [0, 0, 0, 0])
    for y in range(12, 20):
        for x in range(2, 30):
            cap = x < 7 or x > 24
            colour = [236, 186, 64] if cap else [40, 170, 160]
            if y in (12, 19):
                colour = [30, 20, 8]
            picture.put(x, y, colour + [255])
    return picture


def gunmetal():
    """The mounted weapons: dark blued steel with a lit rim."""
    return framed(32, 32, 71, [92, 100, 112], [52, 58, 68], [200, 210, 220], 2)


def rocket():
    """The rockets: white with red rings along their length."""
    picture = Picture(16, 32)
    for y in range(32):
        for x in range(16):
            picture.put(x, y, ([200, 40, 30] if (y // 4) % 3 == 0 else [236, 232, 224]) + [255])
    return picture


def sand():
    """The desert around the field: fine grain and soft ripples."""
    picture = Picture(128, 128)
    noise = fractal(13, (4, 8, 16, 32))
    for y in range(128):
        for x in range(128):
            n = noise(x / 128, y / 128)
            ripple = 0.5 + 0.5 * math.sin((y + 6 * math.sin(x / 128 * 2 * math.pi)) / 128 * 2 * math.pi * 6)
            colour = mix([184, 140, 88], [222, 184, 126], 0.7 * n + 0.3 * ripple)
            picture.put(x, y, colour + [255])
    return picture


PICTURES = {
    "sand.png": sand,
    "black.png": lambda: flat([0, 0, 0]),
    "clear.tga": lambda: Picture(8, 8, [0, 0, 0, 0]),
    "ground.png": ground,
    "wall.png": wall,
    "brick_sand.png": sand_brick,
    "brick_lapis.png": lapis_brick,
    "brick_gold.png": gold_brick,
    "ball.png": ball,
    "board.png": board,
    "board_end.png": board_end,
    "gem.png": lambda: flat([90, 240, 220]),
    "magnet.png": lambda: flat([120, 190, 255]),
    "prize_life.png": lambda: flat([230, 40, 60]),
    "sky.png": sky,
    "shadow_blob.tga": shadow_blob,
    "ball_shadow.tga": lambda: radial(64, [0, 0, 0], lambda r: 0.6 * (1 - smooth(r))),
    "board_shadow.tga": board_shadow,
    "glow.tga": lambda: radial(32, [255, 220, 140], lambda r: (1 - smooth(r)) ** 2),
    "spark.tga": lambda: radial(16, [255, 200, 90], lambda r: 1 - smooth(r)),
    "cursor.tga": cursor,
    "star.tga": lambda: radial(32, [255, 255, 255], lambda r: 1.0 if r < 0.12 else (1 - smooth(min(1.0, (r - 0.12) / 0.5))) ** 3),
    "panel.tga": panel,
    "face_icon.tga": face_icon,
    "gunmetal.png": gunmetal,
    "rocket.png": rocket,
    "bullet.png": lambda: flat([255, 236, 120]),
    "shell.png": lambda: flat([70, 62, 56]),
}


def emblem():
    """The team's emblem: a sun disk in a gold ring with twelve rays."""
    size = 128
    picture = Picture(size, size, [0, 0, 0, 0])
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            r, a = math.hypot(u, v), math.atan2(v, u)
            ray = 0.5 + 0.5 * math.cos(a * 12)
            colour, alpha = None, 0.0
            if r < 0.42:
                colour, alpha = mix([255, 240, 180], [240, 170, 50], r / 0.42), 1.0
            elif r < 0.5:
                colour, alpha = [120, 70, 16], 1.0
            elif r < 0.58:
                colour, alpha = [250, 200, 90], 1.0
            elif r < 0.98 and ray > 0.55 + 0.45 * (r - 0.58) / 0.4:
                colour, alpha = mix([250, 200, 90], [200, 110, 30], (r - 0.58) / 0.4), 1.0
            if colour:
                picture.put(x, y, colour + [255 * alpha])
    return picture


PICTURES["emblem.tga"] = emblem


def explosive_brick():
    """A brick that explodes: dark red, with black and amber warning stripes across it."""
    def stripes(x, y, colour):
        if 10 <= y <= 21:
            return [36, 24, 16] if ((x + y) // 6) % 2 else [250, 176, 40]
        return colour

    return framed(64, 32, 89, [188, 46, 30], [120, 20, 14], [70, 10, 6], 3, stripes)


def water_brick():
    """A brick of water: deep blue with light ripples."""
    def ripples(x, y, colour):
        wave = math.sin(x * 0.3 + 3 * math.sin(y * 0.4)) * 0.5 + 0.5
        return mix(colour, [170, 230, 255], 0.45 * wave ** 4)

    return framed(64, 32, 97, [40, 130, 210], [16, 70, 150], [8, 40, 90], 3, ripples)


def blast():
    """The blast's fire: bright yellow cores in orange flame."""
    picture = Picture(64, 64)
    noise = fractal(101, (4, 8, 16))
    for y in range(64):
        for x in range(64):
            n = noise(x / 64, y / 64)
            picture.put(x, y, mix([200, 50, 10], [255, 236, 140], smooth((n - 0.35) / 0.4)) + [255])
    return picture


def flare():
    """The explosion's flare in 16 frames side by side: a star of rays that opens and fades."""
    size, frames = 64, 16
    picture = Picture(size * frames, size, [255, 220, 150, 0])
    for k in range(frames):
        t = k / (frames - 1)
        reach, strength = 0.45 + 0.55 * t, (1 - t) ** 1.2
        for y in range(size):
            for x in range(size):
                u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
                r, a = math.hypot(u, v), math.atan2(v, u)
                ray = (0.5 + 0.5 * math.cos(a * 8)) ** 6
                core = 1 - smooth(r / (0.25 + 0.25 * t))
                glow = (1 - smooth(r / reach)) * (0.35 + 0.65 * ray)
                alpha = strength * min(1.0, core + 1.4 * glow)
                colour = mix([255, 150, 40], [255, 250, 220], core)
                picture.put(k * size + x, y, colour + [255 * alpha])
    return picture


def bubble():
    """A water bubble: a thin bright ring with a highlight, clear inside."""
    size = 32
    picture = Picture(size, size, [255, 255, 255, 0])
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            r = math.hypot(u, v)
            ring = max(0.0, 1 - abs(r - 0.82) / 0.14) if r < 1 else 0.0
            spot = max(0.0, 1 - math.hypot(u + 0.35, v + 0.35) / 0.22)
            picture.put(x, y, [255, 255, 255, 255 * min(1.0, 0.15 * (r < 0.9) + ring + spot)])
    return picture


PICTURES.update({
    "brick_explosive.png": explosive_brick,
    "brick_water.png": water_brick,
    "blast.png": blast,
    "flare.tga": flare,
    "bubble.tga": bubble,
    "dust.tga": lambda: radial(32, [214, 190, 150], lambda r: 0.8 * (1 - smooth(r)) ** 1.5),
})
def door():
    """A bronze door leaf: a rim and four sunken panels."""
    def panels(x, y, colour):
        inside = (6 <= x <= 28 or 35 <= x <= 57) and (5 <= y <= 14 or 18 <= y <= 27)
        return [c * 0.72 for c in colour] if inside else colour

    return framed(64, 32, 71, [196, 132, 60], [128, 80, 34], [70, 40, 14], 2, panels)


def machine_metal():
    """The machines' dark metal with rivets along its edges."""
    def rivets(x, y, colour):
        return [220, 200, 150] if (x % 8 == 4 and y in (3, 28)) or (y % 8 == 4 and x in (3, 60)) else colour

    return framed(64, 32, 79, [92, 98, 110], [54, 58, 70], [24, 26, 34], 2, rivets)


def switch():
    """Two frames side by side: the switch off (red lamp) and on (green lamp)."""
    picture = Picture(64, 32)
    base = machine_metal()
    for y in range(32):
        for x in range(64):
            picture.put(x, y, base.at(x, y))
    for frame, lamp in ((0, [230, 50, 40]), (1, [60, 230, 80])):
        cx = frame * 32 + 16
        for y in range(32):
            for x in range(frame * 32, frame * 32 + 32):
                r = math.hypot(x + 0.5 - cx, y + 0.5 - 16) / 10
                if r < 1:
                    picture.put(x, y, mix(lamp, [255, 255, 230], 0.6 * (1 - r)) + [255])
    return picture


PICTURES["door.png"] = door
PICTURES["machine.png"] = machine_metal
PICTURES["switch.png"] = switch
PICTURES["gate_glow.tga"] = lambda: radial(64, [255, 90, 70], lambda r: 0.9 * (1 - smooth(r)) ** 1.5)
PICTURES["gate_ring.png"] = lambda: flat([255, 120, 90])


def plasma_gun():
    """Two frames side by side: the gun's metal, and the same lit by its muzzle flash."""
    picture = Picture(64, 32)
    base = machine_metal()
    for y in range(32):
        for x in range(64):
            colour = base.at((x % 32) * 2, y)[:3]
            if x >= 32:
                colour = mix(colour, [255, 150, 60], 0.55)
            picture.put(x, y, colour + [255])
    return picture


PICTURES["plasma_gun.png"] = plasma_gun


def bolt():
    """A bolt of lightning in 8 frames side by side: a jagged bright stroke from top to
    bottom in a blue glow, that flickers and fades out by the last frame."""
    width, height, frames = 32, 128, 8
    picture = Picture(width * frames, height, [200, 220, 255, 0])
    for k in range(frames):
        strength = 1.0 if k < 4 else (frames - k) / 4.0
        path = [width / 2 + 7 * math.sin(y * 0.11 + k * 1.7) * math.cos(y * 0.037 + k) for y in range(height)]
        for y in range(height):
            for x in range(width):
                d = abs(x + 0.5 - path[y])
                core = max(0.0, 1 - d / 2.4)
                glow = max(0.0, 1 - d / 12.0) ** 2
                colour = mix([120, 160, 255], [255, 255, 255], core)
                picture.put(k * width + x, y, colour + [255 * strength * min(1.0, core + 0.7 * glow)])
    return picture


def hull(base, dark):
    """A UFO's painted hull: bands of its colour round a metal seam."""
    picture = Picture(32, 32)
    for y in range(32):
        for x in range(32):
            band = 0.5 + 0.5 * math.cos(y / 32 * math.pi * 6)
            colour = mix(dark, base, band)
            if 14 <= y <= 17:
                colour = [200, 205, 215]
            picture.put(x, y, colour + [255])
    return picture


def meteor():
    """A meteor's rock: dark stone veined with glowing cracks."""
    picture = Picture(64, 64)
    noise = fractal(211, (4, 8, 16))
    for y in range(64):
        for x in range(64):
            n = noise(x / 64, y / 64)
            colour = mix([50, 40, 36], [110, 92, 80], n)
            crack = max(0.0, 1 - abs(n - 0.5) / 0.04)
            picture.put(x, y, mix(colour, [255, 140, 40], crack) + [255])
    return picture


PICTURES.update({
    "bolt.tga": bolt,
    "ufo_red.png": lambda: hull([220, 60, 50], [110, 20, 20]),
    "ufo_green.png": lambda: hull([70, 200, 90], [20, 90, 30]),
    "ufo_blue.png": lambda: hull([70, 120, 230], [20, 40, 110]),
    "meteor.png": meteor,
})

# The fade under a dialog: the screen behind it darkened to a third.
PICTURES["fade.tga"] = lambda: Picture(8, 8, [4, 6, 16, 168])


# The prizes: a ball in the kind's colour wrapped in a texture that shows the kind's glyph
# twice round the ball, so that it reads from either side; the HUD frame behind a timed
# prize's icon and countdown.
GLYPHS = {
    "G": ["01110", "10000", "10000", "10111", "10001", "10001", "01110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "L": ["00010", "00100", "01000", "11111", "00010", "00100", "01000"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "W": ["00000", "00000", "10001", "11111", "10001", "00000", "00000"],
    "F": ["00100", "01110", "01110", "11111", "11011", "11011", "01110"],
    "A": ["01110", "11111", "11011", "11111", "11111", "01110", "00100"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
}


def prize_ball(colour, glyph):
    picture = Picture(64, 32)
    rows = GLYPHS[glyph]
    for y in range(32):
        for x in range(64):
            light = 0.6 + 0.4 * math.cos((y / 31 - 0.35) * math.pi)
            picture.put(x, y, [c * light for c in colour] + [255])
    for centre in (16, 48):
        for row, line in enumerate(rows):
            for column, bit in enumerate(line):
                if bit != "1":
                    continue
                for dy in range(3):
                    for dx in range(2):
                        picture.put(centre - 5 + column * 2 + dx, 5 + row * 3 + dy, [255, 255, 240, 255])
    return picture


def prize_frame():
    """A dark rounded plate with a gold rim, translucent, behind a prize's icon and count."""
    width, height = 64, 64
    picture = Picture(width, height, [0, 0, 0, 0])
    for y in range(height):
        for x in range(width):
            border = min(x, y, width - 1 - x, height - 1 - y)
            if border < 2:
                colour, alpha = [200, 150, 50], 255
            elif border < 4:
                colour, alpha = [110, 70, 20], 230
            else:
                colour, alpha = [20, 24, 44], 170
            picture.put(x, y, colour + [alpha])
    return picture


PRIZE_LOOKS = {
    "prize_gun.png": ([200, 60, 40], "G"),
    "prize_caseshot.png": ([210, 110, 30], "K"),
    "prize_rocket.png": ([170, 40, 120], "R"),
    "prize_cannon.png": ([120, 60, 40], "C"),
    "prize_ufo.png": ([40, 160, 200], "U"),
    "prize_lightning.png": ([230, 200, 40], "L"),
    "prize_volcano.png": ([150, 40, 20], "V"),
    "prize_magnet.png": ([60, 80, 220], "M"),
    "prize_ball_up.png": ([40, 170, 80], "+"),
    "prize_racket_up.png": ([30, 140, 130], "W"),
    "prize_fireball.png": ([240, 90, 20], "F"),
    "prize_armour.png": ([150, 150, 170], "A"),
    "prize_three.png": ([120, 200, 60], "3"),
}
for _name, (_colour, _glyph) in PRIZE_LOOKS.items():
    PICTURES[_name] = (lambda colour, glyph: lambda: prize_ball(colour, glyph))(_colour, _glyph)
PICTURES["prize_frame.tga"] = prize_frame


def rayed_star(rays, tint):
    """A star of the stage-end star field: a white core and thin rays, tinted at their tips
    (the stars' behaviour gives each its own glow)."""
    size = 32
    picture = Picture(size, size, [255, 255, 255, 0])
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            r, a = math.hypot(u, v), math.atan2(v, u)
            core = 1.0 if r < 0.1 else (1 - smooth(min(1.0, (r - 0.1) / 0.3))) ** 2
            ray = max(0.0, math.cos(a * rays)) ** 16 * max(0.0, 1 - r) ** 0.7
            alpha = max(core, ray)
            picture.put(x, y, mix([255, 255, 255], tint, min(1.0, r * 1.4)) + [255 * alpha])
    return picture


PICTURES["star_sparkle.tga"] = lambda: rayed_star(4, [200, 230, 255])
PICTURES["star_six.tga"] = lambda: rayed_star(6, [255, 230, 170])


def fire_ball():
    """The burning ball's skin: flames licking upwards, from white-hot to deep red."""
    picture = Picture(64, 32)
    noise = fractal(907, (4, 8, 16))
    for y in range(32):
        for x in range(64):
            heat = min(1.0, max(0.0, noise(x / 64, y / 32) * 1.5 - 0.25 + (1 - y / 31) * 0.3))
            colour = mix([150, 20, 0], [255, 150, 20], smooth(heat * 1.6))
            colour = mix(colour, [255, 250, 200], smooth((heat - 0.6) / 0.4))
            picture.put(x, y, colour + [255])
    return picture


def armour_ball():
    """The armoured ball's skin: steel plates with dark seams and a rivet at each corner."""
    def plates(x, y, colour):
        if x % 16 in (0, 15) or y % 8 in (0, 7):
            return [50, 56, 66]
        if x % 16 in (2, 13) and y % 8 in (2, 5):
            return [230, 236, 245]
        return colour

    return framed(64, 32, 911, [176, 184, 198], [110, 118, 132], [60, 64, 74], 0, plates)


PICTURES["ball_fire.png"] = fire_ball
PICTURES["ball_armour.png"] = armour_ball
