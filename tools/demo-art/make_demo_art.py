#!/usr/bin/env python3
"""Writes the demo game's meshes (data/meshes/*.x) and pictures (data/images/*) from the
descriptions in meshes.py and images.py, and the two captioned pictures with ImageMagick
and DejaVu. Run it after changing either file; its output is committed, so that building
the game needs neither Python nor ImageMagick. The same script always writes the same
meshes and procedural pictures."""
import pathlib
import subprocess
import sys

import images
import map_art
import meshes
import stages

DATA = pathlib.Path(__file__).resolve().parents[2] / "data"
FONTS = pathlib.Path("/usr/share/fonts/truetype/dejavu")


def captioned(path, size, text, point_size, font, fill, stroke, glow):
    """A caption in gold on transparent ground, with a dark outline and a soft glow."""
    subprocess.run(
        ["convert", "-size", size, "xc:none", "-font", str(FONTS / font), "-pointsize", str(point_size),
         "-gravity", "center",
         "(", "+clone", "-fill", glow, "-annotate", "0", text, "-blur", "0x6", ")",
         "-composite",
         "-stroke", stroke, "-strokewidth", "4", "-fill", stroke, "-annotate", "0", text,
         "-stroke", "none", "-fill", fill, "-annotate", "0", text,
         "-define", "tga:image-origin=TopLeft", "-compress", "None", "-depth", "8", "-type", "TrueColorAlpha",
         "+set", "date:create", "+set", "date:modify", str(path)],
        check=True)


# The looks of a menu button's four frames, in strip order: normal, pressed, under the
# mouse, disabled. Each: body fill, outer rim, inner line, caption fill, outline, glow (or
# None), and how far the caption sinks.
BUTTON_FRAMES = (
    ("rgba(28,32,56,0.88)", "#b07a24", "#e0b860", "#f4c85a", "#3a2208", "#ffb040", 0),
    ("rgba(14,16,30,0.94)", "#7a5014", "#a07830", "#c89838", "#2a1604", None, 3),
    ("rgba(84,58,36,0.92)", "#ffd070", "#fff0b0", "#fff4c8", "#3a2208", "#ffc860", 0),
    ("rgba(44,44,48,0.70)", "#5a5a5a", "#7a7a7a", "#8c8c8c", "#202020", None, 0),
)


def button_strip(path, caption, width=256, height=64, point_size=23):
    """A menu button: four frames of width x height side by side, a dark slate plate in a
    gold rim with its caption in the title's gold serif."""
    frames = []
    for body, rim, inner, fill, stroke, glow, sink in BUTTON_FRAMES:
        frame = ["(", "-size", "%dx%d" % (width, height), "xc:none",
                 "-fill", body, "-stroke", rim, "-strokewidth", "3",
                 "-draw", "roundrectangle 3,3 %d,%d 12,12" % (width - 4, height - 4),
                 "-fill", "none", "-stroke", inner, "-strokewidth", "1",
                 "-draw", "roundrectangle 8,8 %d,%d 8,8" % (width - 9, height - 9),
                 "-font", str(FONTS / "DejaVuSerif-Bold.ttf"), "-pointsize", str(point_size), "-gravity", "center"]
        offset = "+0+%d" % sink
        if glow:
            frame += ["(", "+clone", "-alpha", "transparent", "-stroke", "none", "-fill", glow,
                      "-annotate", offset, caption, "-blur", "0x4", ")", "-composite"]
        frame += ["-stroke", stroke, "-strokewidth", "3", "-fill", stroke, "-annotate", offset, caption,
                  "-stroke", "none", "-fill", fill, "-annotate", offset, caption, ")"]
        frames += frame
    subprocess.run(
        ["convert"] + frames + ["+append",
         "-define", "tga:image-origin=TopLeft", "-compress", "None", "-depth", "8", "-type", "TrueColorAlpha",
         "+set", "date:create", "+set", "date:modify", str(path)],
        check=True)


MENU_BUTTONS = {
    "button_play.tga": "PLAY",
    "button_players.tga": "PLAYERS",
    "button_options.tga": "OPTIONS",
    "button_hall_of_fame.tga": "HALL OF FAME",
    "button_exit.tga": "EXIT",
}


# The dialogs' buttons (160 x 48) and the players list's scroll arrows (48 x 40).
DIALOG_BUTTONS = {
    "button_yes.tga": "YES",
    "button_no.tga": "NO",
    "button_ok.tga": "OK",
    "button_cancel.tga": "CANCEL",
    "button_rename.tga": "RENAME",
    "button_delete.tga": "DELETE",
    "button_back.tga": "BACK",
    "button_next.tga": "NEXT",
    "button_close.tga": "CLOSE",
    "button_help.tga": "HELP",
    "button_about.tga": "ABOUT",
    "button_online.tga": "ONLINE",
}
ARROW_BUTTONS = {"button_up.tga": "\u25b2", "button_down.tga": "\u25bc"}


def dialog_panel(path, width, height):
    """A dialog's plate: the menu buttons' slate in a double gold rim, with a faint band of
    warm light under its top edge for the caption."""
    subprocess.run(
        ["convert", "-size", "%dx%d" % (width, height), "xc:none",
         "-fill", "rgba(22,26,46,0.98)", "-stroke", "#b07a24", "-strokewidth", "4",
         "-draw", "roundrectangle 3,3 %d,%d 18,18" % (width - 4, height - 4),
         "-fill", "none", "-stroke", "#e0b860", "-strokewidth", "1",
         "-draw", "roundrectangle 10,10 %d,%d 12,12" % (width - 11, height - 11),
         "-fill", "rgba(255,176,64,0.10)", "-stroke", "none",
         "-draw", "roundrectangle 12,12 %d,60 10,10" % (width - 13),
         "-stroke", "#7a5014", "-strokewidth", "1", "-draw", "line 40,62 %d,62" % (width - 41),
         "-define", "tga:image-origin=TopLeft", "-compress", "None", "-depth", "8", "-type", "TrueColorAlpha",
         "+set", "date:create", "+set", "date:modify", str(path)],
        check=True)


# The result screens' icons of the stages a finished stage opens (96 x 96): a gold glyph of
# the stage on a disc of its own colour in a gold rim. Each glyph is a list of ImageMagick
# draw primitives on the 96 x 96 square.
STAGE_ICONS = {
    "icon_antiquity.tga": ("#5a2a20", ["polygon 18,38 48,16 78,38", "rectangle 18,40 78,46",
                                       "rectangle 24,48 31,72", "rectangle 38,48 45,72", "rectangle 51,48 58,72",
                                       "rectangle 65,48 72,72", "rectangle 16,74 80,80"]),
    "icon_maiya.tga": ("#1e4a2a", ["rectangle 14,66 82,80", "rectangle 24,52 72,66", "rectangle 34,38 62,52",
                                   "rectangle 42,24 54,38", "rectangle 45,40 51,80"]),
    "icon_asia.tga": ("#5a1820", ["polygon 20,36 48,18 76,36 68,40 28,40", "rectangle 36,40 60,50",
                                  "polygon 14,58 48,44 82,58 72,62 24,62", "rectangle 32,62 64,76",
                                  "rectangle 20,76 76,82"]),
    "icon_medieval.tga": ("#23304e", ["rectangle 30,34 66,80", "rectangle 28,22 36,34", "rectangle 44,22 52,34",
                                      "rectangle 60,22 68,34", "rectangle 28,30 68,36"]),
    "icon_america.tga": ("#14384e", ["polygon 48,14 56,38 82,38 61,53 69,78 48,63 27,78 35,53 14,38 40,38"]),
}


def stage_icon(path, disc, glyph):
    """A stage's icon: the disc in a double gold rim, the glyph in gold with a dark edge."""
    draw = []
    for primitive in glyph:
        draw += ["-draw", primitive]
    subprocess.run(
        ["convert", "-size", "96x96", "xc:none",
         "-fill", disc, "-stroke", "#b07a24", "-strokewidth", "4", "-draw", "circle 48,48 48,4",
         "-fill", "none", "-stroke", "#e0b860", "-strokewidth", "1", "-draw", "circle 48,48 48,10",
         "-fill", "#f4c85a", "-stroke", "#3a2208", "-strokewidth", "2"] + draw +
        ["-define", "tga:image-origin=TopLeft", "-compress", "None", "-depth", "8", "-type", "TrueColorAlpha",
         "+set", "date:create", "+set", "date:modify", str(path)],
        check=True)


# The options screen and the menus that lead to it: the buttons of the options menu, the
# in-game menu and the screen, the sliders' arrows (36 x 36), track and thumb, the check
# box, and the screen's plate.
# Each with its caption's point size: the longest caption is set smaller to clear the rim.
OPTION_BUTTONS = {
    "button_settings.tga": ("SETTINGS", 19),
    "button_default.tga": ("DEFAULT", 19),
    "button_apply.tga": ("APPLY", 19),
    "button_resume.tga": ("RESUME", 19),
    "button_main_menu.tga": ("MAIN MENU", 16),
    "button_replay.tga": ("REPLAY", 19),
}
OPTION_ARROWS = {"button_left.tga": -1, "button_right.tga": 1}


def write_strip(frames, path):
    subprocess.run(
        ["convert"] + frames + ["+append",
         "-define", "tga:image-origin=TopLeft", "-compress", "None", "-depth", "8", "-type", "TrueColorAlpha",
         "+set", "date:create", "+set", "date:modify", str(path)],
        check=True)


def arrow_button(path, size, direction):
    """A slider's arrow: the menu buttons' four frames, square, with a triangle pointing left
    (-1) or right (1) in the caption's gold."""
    frames = []
    for body, rim, inner, fill, stroke, glow, sink in BUTTON_FRAMES:
        middle = size // 2
        tip, back = middle + direction * 8, middle - direction * 6
        triangle = "polygon %d,%d %d,%d %d,%d" % (tip, middle + sink, back, middle - 9 + sink, back, middle + 9 + sink)
        frame = ["(", "-size", "%dx%d" % (size, size), "xc:none",
                 "-fill", body, "-stroke", rim, "-strokewidth", "3",
                 "-draw", "roundrectangle 2,2 %d,%d 8,8" % (size - 3, size - 3),
                 "-fill", "none", "-stroke", inner, "-strokewidth", "1",
                 "-draw", "roundrectangle 6,6 %d,%d 5,5" % (size - 7, size - 7)]
        if glow:
            frame += ["(", "+clone", "-alpha", "transparent", "-stroke", "none", "-fill", glow,
                      "-draw", triangle, "-blur", "0x3", ")", "-composite"]
        frames += frame + ["-fill", fill, "-stroke", stroke, "-strokewidth", "2", "-draw", triangle, ")"]
    write_strip(frames, path)


def slider_track(path, width, height, thumb):
    """A slider's groove, dark in a bronze line, with a tick at every tenth of the way the
    thumb's middle travels."""
    ticks = []
    for k in range(11):
        x = thumb // 2 + k * (width - thumb) // 10
        ticks += ["-draw", "line %d,5 %d,9" % (x, x), "-draw", "line %d,%d %d,%d" % (x, height - 10, x, height - 6)]
    write_strip(["(", "-size", "%dx%d" % (width, height), "xc:none",
                 "-fill", "rgba(8,10,20,0.95)", "-stroke", "#7a5014", "-strokewidth", "1",
                 "-draw", "roundrectangle 2,%d %d,%d 4,4" % (height // 2 - 5, width - 3, height // 2 + 4),
                 "-stroke", "#b07a24", "-strokewidth", "2"] + ticks + [")"], path)


# The thumb's four frames (normal, pressed, under the mouse, disabled): body, rim, grip.
THUMB_FRAMES = (
    ("#d8a040", "#3a2208", "#fff0b0"),
    ("#a07020", "#2a1604", "#e0b860"),
    ("#ffd070", "#3a2208", "#ffffff"),
    ("#6a6a6a", "#202020", "#9a9a9a"),
)


def slider_thumb(path, width, height):
    frames = []
    for body, rim, grip in THUMB_FRAMES:
        middle = width // 2
        frames += ["(", "-size", "%dx%d" % (width, height), "xc:none",
                   "-fill", body, "-stroke", rim, "-strokewidth", "2",
                   "-draw", "roundrectangle 2,2 %d,%d 5,5" % (width - 3, height - 3),
                   "-stroke", grip, "-strokewidth", "1",
                   "-draw", "line %d,10 %d,%d" % (middle - 3, middle - 3, height - 11),
                   "-draw", "line %d,10 %d,%d" % (middle + 2, middle + 2, height - 11), ")"]
    write_strip(frames, path)


def check_box(path, size):
    """A check box's eight frames: unchecked and checked, then both under the mouse, then
    both disabled (twice, for the two disabled frames the screens show)."""
    normal, _, lit, disabled = BUTTON_FRAMES
    frames = []
    for look in (normal, lit, disabled, disabled):
        body, rim, inner, fill, stroke = look[:5]
        for checked in (False, True):
            frame = ["(", "-size", "%dx%d" % (size, size), "xc:none",
                     "-fill", body, "-stroke", rim, "-strokewidth", "3",
                     "-draw", "roundrectangle 2,2 %d,%d 6,6" % (size - 3, size - 3),
                     "-fill", "none", "-stroke", inner, "-strokewidth", "1",
                     "-draw", "roundrectangle 6,6 %d,%d 4,4" % (size - 7, size - 7)]
            if checked:
                tick = "polyline 8,%d %d,%d %d,8" % (size // 2, size * 7 // 16, size - 9, size - 8)
                frame += ["-stroke", stroke, "-strokewidth", "6", "-draw", tick,
                          "-stroke", fill, "-strokewidth", "3", "-draw", tick]
            frames += frame + [")"]
    write_strip(frames, path)


def option_art():
    for name, (caption, point_size) in OPTION_BUTTONS.items():
        button_strip(DATA / "images" / name, caption, 160, 48, point_size)
    for name, direction in OPTION_ARROWS.items():
        arrow_button(DATA / "images" / name, 36, direction)
    slider_track(DATA / "images" / "slider_track.tga", 260, 36, 20)
    slider_thumb(DATA / "images" / "slider_thumb.tga", 20, 36)
    check_box(DATA / "images" / "check_box.tga", 32)
    dialog_panel(DATA / "images" / "dialog_options.tga", 600, 500)


def main():
    (DATA / "meshes").mkdir(exist_ok=True)
    (DATA / "images").mkdir(exist_ok=True)
    for name, make in meshes.MESHES.items():
        (DATA / "meshes" / (name + ".x")).write_text(meshes.x_text(name.title().replace("_", ""), make()))
    for name, make in meshes.SKINNED_MESHES.items():
        (DATA / "meshes" / (name + ".x")).write_text(make())
    for name, make in images.PICTURES.items():
        picture = make()
        (DATA / "images" / name).write_bytes(picture.png() if name.endswith(".png") else picture.tga())
    for name, make in stages.MESHES.items():
        (DATA / "meshes" / (name + ".x")).write_text(meshes.x_text(name.title().replace("_", ""), make()))
    for name, make in stages.PICTURES.items():
        picture = make()
        (DATA / "images" / name).write_bytes(picture.png() if name.endswith(".png") else picture.tga())
    captioned(DATA / "images" / "title.tga", "512x128", "VASK DRIFT", 68, "DejaVuSerif-Bold.ttf",
              "#f4c85a", "#3a2208", "#ffb040")
    captioned(DATA / "images" / "logo_caption.tga", "512x64", "THE VASK DRIFT TEAM", 34, "DejaVuSans-Bold.ttf",
              "#e8f4ff", "#0a1830", "#60a8ff")
    captioned(DATA / "images" / "subtitle.tga", "512x64", "a ball, a paddle and the sands of time", 24,
              "DejaVuSerif-Italic.ttf", "#ffe6b0", "#2a1604", "#000000")
    for name, caption in MENU_BUTTONS.items():
        button_strip(DATA / "images" / name, caption)
    for name, caption in DIALOG_BUTTONS.items():
        button_strip(DATA / "images" / name, caption, 160, 48, 19)
    for name, caption in ARROW_BUTTONS.items():
        button_strip(DATA / "images" / name, caption, 48, 40, 18)
    dialog_panel(DATA / "images" / "dialog.tga", 450, 300)
    dialog_panel(DATA / "images" / "dialog_tall.tga", 500, 460)
    dialog_panel(DATA / "images" / "dialog_wide.tga", 500, 300)
    for name, (disc, glyph) in STAGE_ICONS.items():
        stage_icon(DATA / "images" / name, disc, glyph)
    option_art()
    map_art.make(DATA / "images", button_strip)
    return 0


if __name__ == "__main__":
    sys.exit(main())
