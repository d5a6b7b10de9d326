// Opening the resource archive "RESOURCE\Resource.tdf" beside the program at start-up.
#pragma once

#include <cstdio>
#include <string>

class CZR_NameServer;

// The user message of every failure to open the archive.
inline constexpr char kArchiveUserMessage[] =
    "Unable to locate interface file.\n It is possibly corrupted or\nhas an inproper version.\n"
    "You may need to reinstall the game.";

// Opens programDirectory\RESOURCE\Resource.tdf for binary reading, checks its magic in any
// letter case and loads its directory into the name server. Returns the open archive, which
// the caller keeps for the run and closes once. A missing archive, a wrong magic and a
// damaged directory (including entries whose data lies past the end of the file) throw
// CZR_FatalExeption with no flag and kArchiveUserMessage.
std::FILE* OpenResourceArchive(const std::string& programDirectory, CZR_NameServer& names);
