// JavaScript that the game's C++ asks for by name. SDL2's web audio calls emscripten's own helpers,
// which its port would pull in; SDL2 here is built from Debian's source, so the game pulls them in.
mergeInto(LibraryManager.library, {
  marauders_page_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  marauders_page_keep: function () {},
});
