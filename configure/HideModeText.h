#pragma once
// The Hide Label choices of the Global and Local Advanced pages: the list's
// item texts, the text of a mode, and the mode a chosen text stands for (a
// text of no mode hides both).
#include <string>

std::string HideModeItems();
std::string HideModeText(int mode);
int HideModeOfText(const std::string& text);
