// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli render without Qt: the frame on the pixel canvas, its status line in the face
// that draws Qt's pixels, the PNG file written whole through a temporary file and a rename.

#include <optional>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "cli/cli.h"
#include "cli/cli_render_options.h"
#include "fonts/default_face.h"
#include "raster/pixel_canvas.h"
#include "raster/png_writer.h"

namespace tesseron::cli {

std::optional<int> RenderWithoutQt(const std::vector<std::string>& args) {
    RenderOptions options;
    if (const auto exit = ReadRenderOptions(args, options)) return *exit;
    std::string reason;
    const std::unique_ptr<FreeTypeFace> face = OpenDefaultFace(reason);
    if (!face || !face->DrawsAt(options.Ratio)) return std::nullopt;

    PixelCanvas canvas(options.Ratio, face.get());
    canvas.UseLargePages(true);
    PaintFrame(options, canvas);
    if (!canvas.HasFrame() || canvas.TextRefused()) return std::nullopt;
    // The file is small beside the frame (large areas of a few flat colours): built whole, then
    // written at once.
    std::string png;
    const auto collect = [&png](const void* data, size_t length) {
        png.append(static_cast<const char*>(data), length);
        return true;
    };
    if (!WritePngRows(canvas.FrameRows(), collect, reason)) return std::nullopt;
    if (WriteFileAtomically(options.Output, png).Status != WriteStatus::Written)
        return std::nullopt;
    return 0;
}

} // namespace tesseron::cli
