#pragma once
// The program's version date (dd.mm.yyyy): shown in the about text and on the help page, and
// compared with the first line of the update server's text.

namespace pavrel {

inline constexpr char kVersionDate[] = "29.09.2015";

} // namespace pavrel
