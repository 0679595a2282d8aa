#pragma once

class TMainForm;

// Binds the main window's menu items to the dialogs of the other parts of the program.
void RegisterDialogs(TMainForm& form);
