#pragma once
#include <QWidget>
#include <functional>

// Acts on the next modal dialog as soon as it shows (the code under test is inside exec()).
// The action runs once; when no modal dialog appears within the timeout nothing happens. The
// default is generous because a dialog can take seconds to show on a loaded machine.
void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs = 30000);

// How many OnNextModal actions are still waiting for their dialog.
int PendingModalActions();
