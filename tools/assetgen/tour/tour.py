#!/usr/bin/env python3
"""Writes the review tours: scripts for `orvanta --headless --script` that visit every screen
and take a shot of each, for one frame size. Points are canvas points (c(X,Y,FLAGS)) except
those on the map, whose picture is scaled by its own rule, so they are worked out here.

usage: tour.py WxH OUTDIR   (writes OUTDIR/<name>.txt, one script of each name below)
"""
import os
import sys


# The map picture's columns the game keeps in sight: its houses and the figure's places.
MAP_KEPT = (65.5, 724.5)


def map_scale(w, h):
    """The map's scale as the game chooses it: its own rule, unless that puts a house or the
    figure past the sides; then the width fits."""
    sx, sy = w / 768, h / 1024
    scale = sx / sy if sx > sy else sy / sx
    rw, rh = 768 * scale, 1024 * scale
    rule = rh / 1136 if rh / 1136 > 1 else rw / 768 if rw / 768 > 1 else 1.0
    visible_w = rw if sx > sy else 768
    half = visible_w / 2 / rule
    if MAP_KEPT[0] >= 384 - half and MAP_KEPT[1] <= 384 + half:
        return rule
    return max(1.0, visible_w / 768)


def tall_offset(w, h):
    """What a tall frame shows above (and below) the canvas, in canvas units."""
    sx, sy = w / 768, h / 1024
    return 0.0 if sx > sy else 1024 * (sy / sx - 1) / 2


def tour(w, h):
    s = map_scale(w, h)
    # the dress-up stage stands this much below its canvas places (BaseDressLayer::stageDrop)
    drop = 30 + 0.5 * tall_offset(w, h)

    def on_map(mx, my):
        return "c(%.1f,%.1f)" % (384 + (mx - 384) * s, 512 + (my - 568) * s)

    house = {"cake": on_map(165.5, 436), "card": on_map(383.5, 674), "church": on_map(206, 909),
             "dress": on_map(459, 318), "makeup": on_map(624.5, 488)}
    host_next = "c(703,150,br)"
    dress_next = "c(703,150,br)"
    # the text dialog's buttons and the picture dialog's (70 units further right)
    text_yes, text_no = "c(484,382)", "c(284,382)"
    pic_yes = "c(554,382)"
    categories = ["c(%d,182,b)" % x for x in (67, 207, 347, 487)]
    item = lambda k: "c(677,%.1f,r)" % (800 - 160 * k - drop)

    def accessories(lines, who):
        lines += ["tap " + dress_next, "wait 0.8", "shot %s_acc_bar.png" % who]
        for n, cat in enumerate(categories):
            lines += ["tap " + cat, "wait 0.3"]
            for k in range(3):
                lines += ["tap " + item(k), "wait 0.25"]
            lines += ["wait 0.6", "shot %s_acc_%d.png" % (who, n)]
            lines += ["drag c(677,%.1f,r) c(677,%.1f,r) 0.3" % (500 - drop, 850 - drop), "wait 0.6"]
            lines += ["drag c(677,%.1f,r) c(677,%.1f,r) 0.3" % (850 - drop, 420 - drop), "wait 0.8",
                      "shot %s_acc_%d_list.png" % (who, n)]
        return lines

    def rail(lines, who, taps):
        lines += ["wait 1.0", "shot %s_rail.png" % who]
        for t in taps:
            lines += ["tap " + t, "wait 0.3"]
        lines += ["wait 0.6", "shot %s_rail_dressed.png" % who]
        for k in range(3):
            lines += ["drag c(700,%.1f) c(250,%.1f) 0.4" % (600 - drop, 600 - drop), "wait 1.2",
                      "shot %s_rail_scroll%d.png" % (who, k)]
        return lines

    bride = ["# the bride's wedding: menu, couple popup, map, rail, accessories, march",
             "wait 0.5", "shot 01_loading.png", "wait 3.0", "shot 02_menu.png",
             "tap c(384,200,b)", "wait 0.6", "shot 03_couple.png",
             "tap c(214,784)", "wait 0.6", "shot 04_map_bride.png",
             "tap " + house["makeup"], "wait 1.0", "shot 05_makeup.png"]
    # run on the data folder of an autoplayed wedding, so that every house is open
    dress = ["# the bride dressed: rail, accessories, the cake and card houses, the march",
             "wait 3.5", "tap c(384,200,b)", "wait 0.6", "tap c(214,784)", "wait 0.6",
             "tap " + house["dress"]]
    rail(dress, "10_bride", ["c(416,%.1f)" % (898 - drop), "c(583,%.1f)" % (898 - drop)])
    accessories(dress, "11_bride")
    dress += ["tap " + dress_next, "wait 0.6", "shot 12_map_cake.png",
              "tap " + house["church"], "wait 0.6", "shot 14_dialog_groom.png",
              "tap " + pic_yes, "wait 0.6", "shot 15_couple_grooms.png",
              "tap c(214,512)", "wait 0.6", "shot 16_dialog_decorate.png",
              "tap " + text_no, "wait 0.35", "shot 17_march_a.png", "wait 0.5",
              "shot 17_march_b.png", "wait 0.55", "shot 17_march_c.png",
              "wait 2.0", "shot 18_ceremony.png"]

    grooming = ["# the groom's grooming screen, with the scissors held over his beard",
                "wait 3.5", "tap c(384,200,b)", "wait 0.6",
                "tap c(214,302)", "wait 0.6", "shot 20_map_groom.png",
                "tap " + house["makeup"], "wait 0.8", "shot 21_grooming.png",
                "down c(134,193,b)", "wait 0.1", "move c(250,350,b)", "wait 0.05",
                "move c(391,470,b)", "wait 0.05", "move c(330,430,b)", "wait 0.3",
                "shot 22_grooming_scissors.png", "up c(330,430,b)", "wait 0.3"]

    # run on the data folder of a finished bride's wedding, so the dress house is open
    groom = ["# a second wedding with the groom first: rail, accessories, march",
             "wait 3.5", "tap c(384,200,b)", "wait 0.6",
             "tap c(214,302)", "wait 0.6", "tap " + house["dress"]]
    rail(groom, "30_groom", ["c(240,%.1f)" % (700 - drop), "c(470,%.1f)" % (700 - drop)])
    accessories(groom, "31_groom")
    groom += ["tap " + dress_next, "wait 0.6", "shot 32_map_after_groom.png",
              "tap " + house["church"], "wait 0.6", "shot 33_dialog_bride.png",
              "tap " + pic_yes, "wait 0.6", "shot 34_couple_brides.png",
              "tap c(568,512)", "wait 0.6",
              "tap " + text_no, "wait 0.35", "shot 35_march_a.png", "wait 0.5",
              "shot 35_march_b.png", "wait 2.5", "shot 36_ceremony.png"]
    # the screens that need a finished wedding first run on the data of an autoplayed one
    start = ["wait 3.5", "tap c(384,200,b)", "wait 0.6"]
    makeup = ["# the bride's makeup screen, its first stage and the foam held on the face"] + start + [
        "tap c(214,784)", "wait 0.6", "tap " + house["makeup"], "wait 1.0",
        "shot 40_makeup.png", "drag c(560,160,b) c(400,560,b) 0.5", "wait 0.8",
        "shot 40_makeup_tool.png"]
    categories_top = ["c(%d,872,t)" % x for x in (185, 317, 449, 581)]
    def decoration(name, where, chooser):
        lines = ["# the %s screen: its chooser, then each category open" % name] + start + [
            "tap c(214,784)", "wait 0.6", "tap " + where, "wait 1.0", "shot 50_%s_chooser.png" % name,
            "tap " + chooser, "wait 1.0", "shot 50_%s.png" % name]
        for k, cat in enumerate(categories_top):
            lines += ["tap " + cat, "wait 0.8", "shot 50_%s_cat%d.png" % (name, k), "tap " + cat,
                      "wait 0.5"]
        return lines
    cake = decoration("cake", house["cake"], "c(196,656)")
    card = decoration("card", house["card"], "c(216,650)")
    # the card made: a background and an extra (grid items at c(X,709,t) along the top row),
    # kept, then on its table in the church and zoomed
    card += ["tap " + categories_top[0], "wait 0.8", "tap c(293,709,t)", "wait 0.5",
             "tap " + categories_top[2], "wait 0.8", "tap c(475,709,t)", "wait 1.0",
             "shot 51_card_decorated.png", "tap c(703,180,br)", "wait 4.0",
             "tap " + house["church"], "wait 0.6", "tap c(354,382)", "wait 1.5",
             "shot 52_ceremony_card.png", "tap c(114,632)", "wait 1.5",
             "shot 53_ceremony_card_zoom.png"]
    # the booth before and after the shutter
    ceremony = ["# the ceremony with the bride alone, then the booth"] + start + [
        "tap c(214,784)", "wait 0.6", "tap " + house["church"], "wait 0.6", "tap c(354,382)",
        "wait 1.5", "shot 60_ceremony.png", "tap c(693,180,br)", "wait 1.5", "shot 61_booth.png",
        "tap c(384,180,b)", "wait 1.5", "shot 61_booth_photo.png"]
    gallery = ["# the favorites gallery from the menu, its grid and one picture large",
               "wait 3.5", "tap c(594,200,b)", "wait 1.0", "shot 62_gallery.png", "tap c(270,700)",
               "wait 1.0", "shot 63_gallery_large.png"]
    # run on fresh data, before any favorite is kept
    gallery_empty = ["# the favorites gallery before there is any", "wait 3.5",
                     "tap c(594,200,b)", "wait 1.0", "shot 64_gallery_empty.png"]
    return {"bride": bride, "dress": dress, "grooming": grooming, "groom": groom, "makeup": makeup, "cake": cake,
            "card": card, "ceremony": ceremony, "gallery": gallery, "gallery_empty": gallery_empty}


def main():
    w, h = (int(v) for v in sys.argv[1].split("x"))
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name, lines in tour(w, h).items():
        with open(os.path.join(out, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
