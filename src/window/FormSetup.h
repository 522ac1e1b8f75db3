#pragma once
class QMainWindow;

// Builds the edition's main window controls from its form; each program links one edition.
void SetupEditionForm(QMainWindow* window);
