// Shows SDL's error box with a title and the text of a file, as the game
// shows a fatal error: the error-box flow compares the game's box with this
// one, drawn by the same code and fonts, to read what the game's box says.
#include <SDL.h>

#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::ifstream in(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, argv[1], text.c_str(), nullptr) == 0 ? 0 : 1;
}
