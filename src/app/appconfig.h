#pragma once
// Addresses of the maker; neutral placeholders until a release supplies the real ones.

namespace pavrel::appconfig {

inline constexpr char kMakerWebSite[] = "https://www.brisol.example";
inline constexpr char kProductPagePath[] = "/14120-programma-pavrel-2-10-menyu-trebovanie.html";
inline constexpr char kMakerMail[] = "support@brisol.example";
inline constexpr char kHelpFile[] = "Pavrel_help10.chm";
inline constexpr char kTitle[] = "Pavrel 2.10";
// The single-instance lock: 27 lowercase letters and digits, the same for every copy.
inline constexpr char kInstanceName[] = "pavrel210k7q3m9x2w8v5n1j4h6";

} // namespace pavrel::appconfig
