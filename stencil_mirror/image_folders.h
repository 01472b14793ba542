// Where stencil_mirror looks for its two images, in this order:
//   1. the working directory (the bare file name, as always);
//   2. the folder of the program's own executable;
//   3. the data folder of an installed program: share/buffer_demos beside
//      the folder that holds the executable (for <prefix>/bin/stencil_mirror,
//      <prefix>/share/buffer_demos).
// The first folder that holds a file of the name wins, whether or not that
// file is a good image: a bad file is reported, never skipped for another.
// A name counts as held unless the system says nothing is there (no such
// file, or a part of the path that is not a folder): a link to nothing, a
// link loop or a name in a folder that cannot be entered is the loader's to
// report with the system's reason. Paths of any length are searched.
#pragma once

#include <string>

// The data folder below the installation prefix; the install rules use the same.
#define IMAGE_DATA_FOLDER "share/buffer_demos"

// Finds `file_name` in the folders above. True with the path to open in
// `path` (the bare name when it is in the working directory) and the folder
// that holds it in `folder`. False when no folder holds it, with `path` and
// `folder` empty; either way `searched` lists every folder looked in, one a
// line, each indented by two spaces.
bool find_image(const char* file_name, std::string& path, std::string& folder, std::string& searched);
