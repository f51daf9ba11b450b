// marauders-icons OUTDIR: writes the web app's icons (icon-192.png, icon-512.png, icon-maskable-512.png).
#include <filesystem>
#include <iostream>

#include "app/WebIcons.h"
#include "engine/desktop/PngFile.h"
#include "game/ui/ScreenArt.h"
#include "game/views/CityArt.h"

// Paints each icon of a fixed list and writes it as a PNG into the folder named by the only
// argument. A wrong call or a missing folder ends with 2, a failed write with 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: marauders-icons OUTDIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The folder's presence decides, not ec, so one that existed before is accepted.
    if (!std::filesystem::is_directory(dir)) {
        std::cerr << "marauders-icons: cannot create the folder " << dir.string() << "\n";
        return 2;
    }
    game::CityArt::Register();
    game::ScreenArt::Register();
    struct Icon {
        const char* file;
        int size;
        bool maskable;
    };
    for (const Icon& icon : {Icon{"icon-192.png", 192, false}, Icon{"icon-512.png", 512, false},
                             Icon{"icon-maskable-512.png", 512, true}}) {
        // An empty text means success; the first failure stops the loop and leaves earlier icons
        // in place.
        if (auto error = engine::desktop::PngFile::Write(dir / icon.file, app::PaintWebIcon(icon.size, icon.maskable));
            !error.empty()) {
            std::cerr << "marauders-icons: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
