#pragma once

#include "AlignEdit.h"
#include "ListMemo.h"
#include "RadioGroup.h"
#include "TitleEdit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QWidget>

// The main window's parts, found by their object names as a screen reader
// finds them by their accessible names: the window keeps its form to itself.
// A part that is missing or of another class stops the run at once, naming it,
// rather than failing later on a null pointer.
class FormParts
{
private:
    // Before the parts: members are set in the order they are declared.
    const QWidget &m_form;

    template <class T> T *find(const char *name) const
    {
        T *part = m_form.findChild<T *>(QString::fromLatin1(name));
        if (!part)
            qFatal("The main window has no %s named %s", T::staticMetaObject.className(), name);
        return part;
    }

public:
    explicit FormParts(const QWidget &form) : m_form(form) {}

    QWidget *const ClientArea = find<QWidget>("ClientArea");
    QMenuBar *const MainMenu1 = find<QMenuBar>("MainMenu1");
    QMenu *const Fichier1 = find<QMenu>("Fichier1");
    QMenu *const Aide1 = find<QMenu>("Aide1");
    QStatusBar *const StatusBar1 = find<QStatusBar>("StatusBar1");
    TRadioGroup *const RadioGroup1 = find<TRadioGroup>("RadioGroup1");
    TTitleEdit *const edTitre = find<TTitleEdit>("edTitre");
    TAlignEdit *const aledNumero = find<TAlignEdit>("aledNumero");
    TListMemo *const memListe = find<TListMemo>("memListe");

    QToolButton *const tlbtnNouveau = find<QToolButton>("tlbtnNouveau");
    QToolButton *const tlbtnImprimer = find<QToolButton>("tlbtnImprimer");
    QToolButton *const tlbtnEnregistrer = find<QToolButton>("tlbtnEnregistrer");
    QToolButton *const tlbtnCopier = find<QToolButton>("tlbtnCopier");
    QToolButton *const tlbtnAide = find<QToolButton>("tlbtnAide");
    QToolButton *const tlbtnQuitter = find<QToolButton>("tlbtnQuitter");

    QAction *const Nouvelleplaylist1 = find<QAction>("Nouvelleplaylist1");
    QAction *const Enregistrerplaylistsous1 = find<QAction>("Enregistrerplaylistsous1");
    QAction *const Copierlaplaylist1 = find<QAction>("Copierlaplaylist1");
    QAction *const Configurationimprimante1 = find<QAction>("Configurationimprimante1");
    QAction *const Imprimerlaplaylist1 = find<QAction>("Imprimerlaplaylist1");
    QAction *const Quitter1 = find<QAction>("Quitter1");
    QAction *const Rubriquesdelaide1 = find<QAction>("Rubriquesdelaide1");
    QAction *const Aproposde1 = find<QAction>("Aproposde1");
};
