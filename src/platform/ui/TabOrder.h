#pragma once

class QWidget;

// Sets the Tab key's order of a form to its layout's reading order: grid cells row by row, left
// to right, box layouts in their order, the pages of a tab widget after the tab widget. Widgets
// that take no Tab focus (read-only facts, labels) are passed over; a composite editor with a
// focus proxy takes its place once.
void SetTabOrderByLayout(QWidget* form);
