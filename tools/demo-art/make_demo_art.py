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
    return 0


if __name__ == "__main__":
    sys.exit(main())
