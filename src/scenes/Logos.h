#pragma once

#include <string>

// The player's three start-up logos, our own artwork drawn by code: the bytes
// of a 320 by 240 XYZ image each, as the title scene loads its built-in
// pictures. 1 is the program's name with its emblem, 2 what it plays, 3 where
// it runs. Each is drawn at its first use and kept. Another number raises
// Exception.
std::string LogoResource(int number);
