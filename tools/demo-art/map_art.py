"""The stage map's and the level selection's pictures, drawn by ImageMagick: the map of the
six stages on old parchment with a medallion for each stage, the paths between them, the
halo, lock, flag and marker that the map's controls show over it; the selection's
backdrop with its five frames, the locked level's tablet, the hover frame, the indicator
and the name strip; the buttons of those screens and of the main menu's continue dialog.
make_demo_art.py calls make() with its button painter."""
import math
import pathlib
import subprocess

TGA = ["-define", "tga:image-origin=TopLeft", "-compress", "None", "-depth", "8", "-type", "TrueColorAlpha",
       "+set", "date:create", "+set", "date:modify"]
PNG = ["-define", "png:exclude-chunks=date,time,tIME", "-type", "TrueColor", "-depth", "8",
       "+set", "date:create", "+set", "date:modify"]

# The stages' marker positions, where the map's marker stands; each medallion stands just
# above and behind its marker.
MARKERS = [(94, 189), (351, 375), (378, 153), (623, 207), (600, 461), (111, 478)]
CENTRES = [(x + 40, y - 24) for x, y in MARKERS]
MEDALLION_RADIUS = 44

FONT = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf")
GOLD = "#f4c85a"
DARK_GOLD = "#b07a24"
INK = "#3a2208"


def run(arguments):
    subprocess.run(["convert"] + arguments, check=True)


def pyramid(cx, cy):
    return ("polygon %d,%d %d,%d %d,%d" % (cx - 28, cy + 20, cx, cy - 22, cx + 28, cy + 20) +
            " circle %d,%d %d,%d" % (cx + 18, cy - 18, cx + 18, cy - 12))


def temple(cx, cy):
    parts = ["polygon %d,%d %d,%d %d,%d" % (cx - 30, cy - 10, cx, cy - 26, cx + 30, cy - 10),
             "rectangle %d,%d %d,%d" % (cx - 30, cy + 16, cx + 30, cy + 22)]
    parts += ["rectangle %d,%d %d,%d" % (cx + dx - 4, cy - 6, cx + dx + 4, cy + 14) for dx in (-22, -8, 6, 20)]
    return " ".join(parts)


def step_pyramid(cx, cy):
    parts = ["rectangle %d,%d %d,%d" % (cx - w, cy + 22 - 10 * (i + 1), cx + w, cy + 22 - 10 * i - 2)
             for i, w in enumerate((30, 23, 16, 9))]
    parts.append("rectangle %d,%d %d,%d" % (cx - 3, cy - 26, cx + 3, cy - 18))
    return " ".join(parts)


def pagoda(cx, cy):
    parts = []
    for i, w in enumerate((32, 25, 18)):
        top = cy + 14 - 14 * i
        parts.append("polygon %d,%d %d,%d %d,%d %d,%d" % (cx - w, top, cx - w + 10, top - 8, cx + w - 10, top - 8,
                                                           cx + w, top))
        parts.append("rectangle %d,%d %d,%d" % (cx - w + 12, top, cx + w - 12, top + 6))
    parts.append("rectangle %d,%d %d,%d" % (cx - 2, cy - 30, cx + 2, cy - 20))
    return " ".join(parts)


def castle(cx, cy):
    parts = ["rectangle %d,%d %d,%d" % (cx - 16, cy - 6, cx + 16, cy + 22),
             "rectangle %d,%d %d,%d" % (cx - 30, cy - 18, cx - 16, cy + 22),
             "rectangle %d,%d %d,%d" % (cx + 16, cy - 18, cx + 30, cy + 22)]
    for left in (cx - 30, cx + 16):
        parts += ["rectangle %d,%d %d,%d" % (left + dx, cy - 26, left + dx + 3, cy - 18) for dx in (0, 5, 11)]
    parts += ["rectangle %d,%d %d,%d" % (cx + dx, cy - 12, cx + dx + 4, cy - 6) for dx in (-14, -6, 2, 10)]
    return " ".join(parts)


def skyline(cx, cy):
    towers = ((-30, 6), (-20, -14), (-8, -28), (4, -4), (14, -20), (24, 2))
    parts = ["rectangle %d,%d %d,%d" % (cx + dx, cy + top, cx + dx + 9, cy + 22) for dx, top in towers]
    parts.append("rectangle %d,%d %d,%d" % (cx - 5, cy - 34, cx - 3, cy - 28))
    return " ".join(parts)


EMBLEMS = [pyramid, temple, step_pyramid, pagoda, castle, skyline]


def land(cx, cy, radius, seed):
    """An irregular coast around a stage: a ring of points at radii that wander."""
    points = []
    for i in range(24):
        angle = 2 * math.pi * i / 24
        wobble = 0.78 + 0.22 * math.sin(angle * 3 + seed) + 0.12 * math.cos(angle * 5 + seed * 2)
        points.append("%d,%d" % (cx + radius * 1.25 * wobble * math.cos(angle), cy + radius * wobble * math.sin(angle)))
    return "polygon " + " ".join(points)


def dotted_path(start, end):
    """Dots along a gentle curve between two medallions, leaving their rims clear."""
    (x0, y0), (x1, y1) = start, end
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length, (x1 - x0) / length
    dots = []
    steps = int(length / 14)
    for i in range(steps + 1):
        t = i / steps
        bend = math.sin(math.pi * t) * length * 0.12
        x, y = x0 + (x1 - x0) * t + nx * bend, y0 + (y1 - y0) * t + ny * bend
        if math.hypot(x - x0, y - y0) > MEDALLION_RADIUS + 12 and math.hypot(x - x1, y - y1) > MEDALLION_RADIUS + 12:
            dots.append((x, y))
    return dots


def path_boxes():
    """Each path's picture: its place on the screen and its dots within it."""
    boxes = []
    for k in range(5):
        dots = dotted_path(CENTRES[k], CENTRES[k + 1])
        left = int(min(x for x, _ in dots)) - 10
        top = int(min(y for _, y in dots)) - 10
        right = int(max(x for x, _ in dots)) + 10
        bottom = int(max(y for _, y in dots)) + 10
        boxes.append((left, top, right - left, bottom - top, [(x - left, y - top) for x, y in dots]))
    return boxes


def map_picture(path):
    coasts = " ".join(land(cx, cy, 92, k) for k, (cx, cy) in enumerate(CENTRES))
    medallions = []
    for k, (cx, cy) in enumerate(CENTRES):
        medallions += ["-fill", "rgba(30,22,14,0.92)", "-stroke", DARK_GOLD, "-strokewidth", "5",
                       "-draw", "circle %d,%d %d,%d" % (cx, cy, cx + MEDALLION_RADIUS, cy),
                       "-fill", "none", "-stroke", GOLD, "-strokewidth", "1.5",
                       "-draw", "circle %d,%d %d,%d" % (cx, cy, cx + MEDALLION_RADIUS - 6, cy),
                       "-fill", GOLD, "-stroke", INK, "-strokewidth", "1", "-draw", EMBLEMS[k](cx, cy)]
    rose = [(700, 80)]
    rose_draw = []
    for rx, ry in rose:
        rose_draw += ["-fill", "rgba(90,60,30,0.55)", "-stroke", "none",
                      "-draw", "polygon %d,%d %d,%d %d,%d %d,%d" % (rx, ry - 42, rx + 8, ry, rx, ry + 42, rx - 8, ry),
                      "-draw", "polygon %d,%d %d,%d %d,%d %d,%d" % (rx - 42, ry, rx, ry - 8, rx + 42, ry, rx, ry + 8),
                      "-fill", "none", "-stroke", "rgba(90,60,30,0.55)", "-strokewidth", "2",
                      "-draw", "circle %d,%d %d,%d" % (rx, ry, rx + 26, ry)]
    run(["-size", "800x600", "-seed", "11", "plasma:", "-blur", "0x3", "-colorspace", "gray",
         "+level-colors", "#1c3a52,#4c7e98",
         # the sea, then the lands of the stages in sand over it, edged in a darker sand
         "(", "-size", "800x600", "xc:none", "-fill", "#d8b878", "-stroke", "#8a6a3a", "-strokewidth", "3",
         "-draw", coasts, ")", "-composite",
         "(", "-size", "800x600", "-seed", "5", "plasma:", "-blur", "0x2", "-colorspace", "gray",
         "+level-colors", "#a08050,#fff0c0", "-alpha", "set",
         "-channel", "A", "-evaluate", "set", "18%", "+channel", ")", "-composite",
         "-fill", "none", "-stroke", "rgba(255,255,255,0.10)", "-strokewidth", "1",
         "-draw", " ".join("line 0,%d 800,%d" % (y, y) for y in range(60, 600, 80)),
         "-draw", " ".join("line %d,0 %d,600" % (x, x) for x in range(80, 800, 80))]
        + rose_draw + medallions +
        # an old map's dark edges
        ["(", "-size", "800x600", "radial-gradient:none-rgba(20,10,0,0.75)", ")", "-composite",
         "-fill", "none", "-stroke", DARK_GOLD, "-strokewidth", "6", "-draw", "rectangle 3,3 796,596",
         "-stroke", GOLD, "-strokewidth", "1", "-draw", "rectangle 10,10 789,589"] + PNG + [str(path)])


def path_picture(path, width, height, dots):
    draw = " ".join("circle %.1f,%.1f %.1f,%.1f" % (x, y, x + 3.5, y) for x, y in dots)
    run(["-size", "%dx%d" % (width, height), "xc:none",
         "(", "+clone", "-fill", "#ffb040", "-stroke", "none", "-draw", draw, "-blur", "0x3", ")", "-composite",
         "-fill", GOLD, "-stroke", INK, "-strokewidth", "1.2", "-draw", draw] + TGA + [str(path)])


def halo_picture(path, size=150):
    c = size // 2
    run(["-size", "%dx%d" % (size, size), "xc:none",
         "-fill", "none", "-stroke", "#ffd070", "-strokewidth", "10",
         "-draw", "circle %d,%d %d,%d" % (c, c, c + 54, c), "-blur", "0x7",
         "-stroke", "#fff4c8", "-strokewidth", "3", "-draw", "circle %d,%d %d,%d" % (c, c, c + 50, c)]
        + TGA + [str(path)])


def lock_picture(path):
    run(["-size", "56x64", "xc:none",
         "-fill", "none", "-stroke", "#2a2a30", "-strokewidth", "9", "-draw", "arc 12,4 44,40 180,360",
         "-stroke", "#a8a8b4", "-strokewidth", "5", "-draw", "arc 12,4 44,40 180,360",
         "-fill", "#8c8c98", "-stroke", "#2a2a30", "-strokewidth", "3", "-draw", "roundrectangle 5,24 51,61 6,6",
         "-fill", "#2a2a30", "-stroke", "none", "-draw", "circle 28,38 28,44", "-draw", "rectangle 26,40 30,52"]
        + TGA + [str(path)])


def flag_picture(path):
    run(["-size", "40x52", "xc:none",
         "-fill", "#5a3a18", "-stroke", INK, "-strokewidth", "1", "-draw", "rectangle 6,4 10,50",
         "-fill", "#d83a2a", "-stroke", "#6a1a10", "-strokewidth", "1.5",
         "-draw", "polygon 10,5 37,12 10,22", "-fill", GOLD, "-stroke", "none", "-draw", "circle 8,4 8,1"]
        + TGA + [str(path)])


def marker_picture(path):
    """The player's piece on the map: the paddle with its ball resting on it."""
    run(["-size", "80x36", "xc:none",
         "(", "+clone", "-fill", "rgba(0,0,0,0.6)", "-draw", "ellipse 40,30 34,5 0,360", "-blur", "0x3", ")",
         "-composite",
         "-fill", "#c0c8d8", "-stroke", "#1a2030", "-strokewidth", "2", "-draw", "roundrectangle 6,18 74,28 5,5",
         "-fill", "#e04030", "-draw", "roundrectangle 2,17 14,29 4,4", "-draw", "roundrectangle 66,17 78,29 4,4",
         "-fill", "#fff4c8", "-stroke", "#6a5020", "-draw", "circle 40,9 40,1"] + TGA + [str(path)])


SLOTS = [(30, 165), (295, 165), (545, 165), (148, 400), (415, 400)]
PICTURE_W, PICTURE_H = 240, 180


def selection_picture(path):
    frames = []
    for x, y in SLOTS:
        frames += ["-fill", "rgba(12,14,26,0.9)", "-stroke", DARK_GOLD, "-strokewidth", "4",
                   "-draw", "roundrectangle %d,%d %d,%d 8,8" % (x - 6, y - 6, x + PICTURE_W + 5, y + PICTURE_H + 5),
                   "-fill", "rgba(224,184,96,0.30)", "-stroke", "none", "-font", str(FONT), "-pointsize", "72",
                   "-gravity", "NorthWest", "-annotate", "+%d+%d" % (x + PICTURE_W // 2 - 22, y + 40), "?"]
    run(["-size", "800x600", "-seed", "23", "plasma:", "-blur", "0x4", "-colorspace", "gray",
         "+level-colors", "#10121c,#2a2e46",
         "(", "-size", "800x600", "radial-gradient:rgba(255,176,64,0.18)-none", ")", "-composite"]
        + frames +
        ["-fill", "rgba(255,176,64,0.10)", "-stroke", "none", "-draw", "roundrectangle 150,14 650,72 14,14",
         "-fill", "none", "-stroke", DARK_GOLD, "-strokewidth", "6", "-draw", "rectangle 3,3 796,596",
         "-stroke", GOLD, "-strokewidth", "1", "-draw", "line 180,76 620,76"] + PNG + [str(path)])


def locked_level_picture(path):
    run(["-size", "%dx%d" % (PICTURE_W, PICTURE_H), "-seed", "31", "plasma:", "-blur", "0x1", "-colorspace", "gray",
         "+level-colors", "#3a342e,#6a6258",
         "-fill", "none", "-stroke", "#1c1814", "-strokewidth", "4",
         "-draw", "rectangle 2,2 %d,%d" % (PICTURE_W - 3, PICTURE_H - 3),
         "-stroke", "rgba(255,255,255,0.15)", "-strokewidth", "1",
         "-draw", "line 20,60 90,40 line 150,150 220,120 line 30,140 70,160",
         "(", "-size", "56x64", "xc:none",
         "-fill", "none", "-stroke", "#1c1814", "-strokewidth", "9", "-draw", "arc 12,4 44,40 180,360",
         "-stroke", "#b0a898", "-strokewidth", "5", "-draw", "arc 12,4 44,40 180,360",
         "-fill", "#9a9282", "-stroke", "#1c1814", "-strokewidth", "3", "-draw", "roundrectangle 5,24 51,61 6,6",
         "-fill", "#1c1814", "-stroke", "none", "-draw", "circle 28,38 28,44", "-draw", "rectangle 26,40 30,52",
         ")", "-gravity", "center", "-geometry", "+0-8", "-composite"] + TGA + [str(path)])


def hover_frame_picture(path):
    width, height = PICTURE_W + 16, PICTURE_H + 16
    run(["-size", "%dx%d" % (width, height), "xc:none",
         "-fill", "none", "-stroke", "#ffd070", "-strokewidth", "8",
         "-draw", "roundrectangle 5,5 %d,%d 10,10" % (width - 6, height - 6), "-blur", "0x4",
         "-stroke", "#fff4c8", "-strokewidth", "2",
         "-draw", "roundrectangle 6,6 %d,%d 9,9" % (width - 7, height - 7)] + TGA + [str(path)])


def indicator_picture(path):
    """The selected level's crest: a gold shield with a star, hung over the picture's top."""
    star = []
    for i in range(10):
        radius = 11 if i % 2 == 0 else 4.5
        angle = -math.pi / 2 + i * math.pi / 5
        star.append("%.1f,%.1f" % (35 + radius * math.cos(angle), 18 + radius * math.sin(angle)))
    run(["-size", "70x40", "xc:none",
         "(", "+clone", "-fill", "rgba(0,0,0,0.7)", "-draw", "roundrectangle 4,4 66,37 10,10", "-blur", "0x3", ")",
         "-composite",
         "-fill", "#8a1a12", "-stroke", GOLD, "-strokewidth", "3", "-draw", "roundrectangle 4,2 65,34 10,10",
         "-fill", GOLD, "-stroke", INK, "-strokewidth", "1", "-draw", "polygon " + " ".join(star)] + TGA + [str(path)])


def name_strip_picture(path):
    run(["-size", "%dx30" % PICTURE_W, "xc:none", "-fill", "rgba(10,8,6,0.78)", "-stroke", "rgba(176,122,36,0.9)",
         "-strokewidth", "1.5", "-draw", "roundrectangle 1,1 %d,28 9,9" % (PICTURE_W - 2)] + TGA + [str(path)])


def make(images, button_strip):
    """Writes every picture of the two screens into the images folder."""
    map_picture(images / "stage_map.png")
    for k, (_, _, width, height, dots) in enumerate(path_boxes()):
        path_picture(images / ("stage_path_%d.tga" % (k + 1)), width, height, dots)
    halo_picture(images / "stage_halo.tga")
    lock_picture(images / "stage_lock.tga")
    flag_picture(images / "stage_flag.tga")
    marker_picture(images / "stage_marker.tga")
    selection_picture(images / "level_choice.png")
    locked_level_picture(images / "level_locked.tga")
    hover_frame_picture(images / "level_hover.tga")
    indicator_picture(images / "level_indicator.tga")
    name_strip_picture(images / "level_name_strip.tga")
    button_strip(images / "button_play_small.tga", "PLAY", 128, 44, 19)
    button_strip(images / "button_back_small.tga", "BACK", 128, 44, 19)
    button_strip(images / "button_continue.tga", "CONTINUE", 160, 48, 19)
    button_strip(images / "button_new_game.tga", "NEW GAME", 160, 48, 19)
    for name, caption in (("button_page_left.tga", "\u25c0"), ("button_page_right.tga", "\u25b6")):
        button_strip(images / name, caption, 48, 40, 18)


if __name__ == "__main__":
    for k, (left, top, width, height, _) in enumerate(path_boxes()):
        print("dots_%d %d %d %d %d" % (k + 1, left, top, width, height))
