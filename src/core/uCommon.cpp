/*
 * Holds the process-wide main-window pointer and the active refresh-list pointer; neither pointer
 * owns its object.
 */
#include "uCommon.h"

IRefreshList* ActiveRefreshList = nullptr;

namespace {
IMainFunction* mainFunction = nullptr;
}

IMainFunction* GetMainFunction() { return mainFunction; }
void SetMainFunction(IMainFunction* mainWindow) { mainFunction = mainWindow; }
