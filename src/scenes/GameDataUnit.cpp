/*
 * Defines the start-up flags, which stay zero until FormCreate sets them.
 */
#include "GameDataUnit.h"

uint8_t IsBattleTest = 0;
uint8_t IsTestPlay = 0;
uint8_t ShowLogos = 0;
uint8_t ShowTitle = 0;
uint8_t ExeReadOnly = 0;
std::string GameFolderName;
