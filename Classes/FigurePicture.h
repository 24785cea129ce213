// Finished work drawn into the cached pictures that later screens show as plain sprites.
// Underneath, any node or render texture becomes a named picture (the face, the cake and
// the card go that way); on top, the figures are framed as the map, the ceremony and the
// photo booth expect them. Also the bride's head put back on her picture, the default
// picture of a skipped figure, and the sparkles of the figures. The files are GameData's.
#pragma once

#include <string>

#include "FigureLayout.h"
#include "lace/lace.h"

class FigurePicture {
public:
    // Node drawn into a new width x height render texture, the drawing done at once.
    // Null when no such render texture can be made.
    [[nodiscard]] static lace::RenderTexture* render(lace::Node* node, int width, int height);
    // Node drawn into a width x height picture kept as file. False when it could not be
    // drawn or written: the old picture and its cached texture then stay.
    [[nodiscard]] static bool write(lace::Node* node, int width, int height, const char* file);
    // A picture already drawn, kept as file.
    [[nodiscard]] static bool write(lace::RenderTexture* picture, const char* file);

    // The figure is moved so that the point it stands on lands where the frame says (and
    // stays there), then drawn into the frame's picture.
    [[nodiscard]] static bool writeFigure(lace::Node* figure, const FigureLayout::Frame& frame, const char* file);
    // The 516-wide face snapshot scaled into a 118 x 147 picture. The snapshot's sprite
    // keeps the new scale and anchor.
    [[nodiscard]] static bool writeFace(lace::RenderTexture* snapshot, const char* file);

    // Face and hair added on the bride's picture (body only) where she wears them; without
    // a made-up face, the default head of bride.
    static void addBrideHead(lace::Sprite* body, lace::Sprite* face, int bride,
                             const std::string& hair);
    // What is drawn for a figure the player skipped: the default body, and a groom's face
    // and hair.
    [[nodiscard]] static lace::Layer* defaultFigure(int human);

    static void addSparkle(lace::Node* parent, const lace::Vec2& point, int z);

private:
    FigurePicture() = delete;
};
