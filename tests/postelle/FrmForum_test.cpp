// The posting window in process against the real loopback image host: its
// start, the three states around an upload, another picture, the comment,
// the link code, quitting, and uploads that fail.
#include "postelle/HistoForum.h"
#include "postelle/LienForum.h"
#include "platform/Clipboard.h"
#include "platform/forms/Busy.h"
#include "tests/postelle/ForumFixture.h"
#include "tests/support/BoxRecorder.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

using forumtest::Etat;
using forumtest::Forum;

const QString kId = QStringLiteral("Xy12_ab-3.z");  // what the test host returns by default

// Builds the page address an upload of `id` yields on `host`: for a host at address A and the
// default id it gives A + "/zimage/Xy12_ab-3.z.php", the form the window shows and the history
// keeps.
QString page(const testenv::ImageHost& host, const QString& id = kId) {
  return host.address() + "/zimage/" + id + ".php";
}

// Reads the string value of parameter `i` of one request the host recorded, from its "params"
// array; the tests below read parameters 1 to 4.
QString param(const QJsonObject& requete, int i) {
  return requete["params"].toArray()[i].toObject()["value"].toString();
}

TEST_F(Forum, StartShowsThePictureAndOffersNothingToCopyYet) {
  const QString p = picture(donnees_ + "/tempocapt/wide.jpg", {300, 100}, Qt::red);
  FrmForum& f = ouvrir({p});
  // A readable picture at start gives the start state; the upload button is the only difference
  // from an unreadable one.
  EXPECT_EQ(etat(f), depart());
  EXPECT_TRUE(f.CmdUpload.Enabled());
  EXPECT_EQ(f.LabChemImg.Caption(), p);
  EXPECT_EQ(f.Caption(), gLngForum30);
  EXPECT_EQ(f.FrameChoix.ToolTipText(), gLngForum14 + gLngForum15);
  // Item 0 of the kinds stays hidden; the eight kinds offered are items 1 to 8.
  EXPECT_FALSE(f.OptTypLien[0].Visible());

  // Two columns of four, 400 twips apart.
  const int gauche = f.OptTypLien[0].Left(), haut = f.OptTypLien[0].Top();
  // Items 1 to 4 share item 0's Left; items 5 to 8 sit half the frame's width further right. Rows
  // restart at item 5: item 6 gives (6 - 1) % 4 = 1, so it is 400 twips under item 5.
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(f.OptTypLien[i].Visible());
    EXPECT_EQ(f.OptTypLien[i].Left(), i <= 4 ? gauche : f.FrameChoix.Width() / 2 + gauche);
    EXPECT_EQ(f.OptTypLien[i].Top(), haut + (i - 1) % 4 * 400);
  }
  EXPECT_EQ(f.OptTypLien[1].Caption(), gLngForum05);
  EXPECT_EQ(f.OptTypLien[8].Caption(), gLngForum12);

  // Both previews scaled to their limit, the longer side first.
  EXPECT_EQ(f.GrandeMinia.Width(), 3750);
  // The 300 by 100 picture keeps its 3:1 ratio: 3750 by 1250 twips for the large preview, 1050 by
  // 350 for the small one, at 15 twips a pixel (1050 twips is the 70-pixel square).
  EXPECT_EQ(f.GrandeMinia.Height(), 1250);
  EXPECT_EQ(f.PetiteMinia.Width(), 1050);
  EXPECT_EQ(f.PetiteMinia.Height(), 350);
  // Pixel (125, 40) lies inside the scaled red picture, so the preview holds the picture and not a
  // placeholder.
  EXPECT_GT(f.GrandeMinia.Image().pixelColor(125, 40).red(), 240);

  // No history yet: the placeholder, which is no upload to choose.
  ASSERT_EQ(f.mnulhisto.Count(), 1);
  // The placeholder item is disabled so it cannot be chosen as an upload; loading the menu also
  // makes the empty history file checked below.
  EXPECT_EQ(f.mnulhisto[0].Caption(), gLngForum29);
  EXPECT_FALSE(f.mnulhisto[0].Enabled());
  EXPECT_TRUE(QFile::exists(donnees_ + "/historforum.txt"));
}

TEST_F(Forum, SmallPicturesKeepTheirSizeInTheirBox) {
  FrmForum& f = ouvrir({picture(donnees_ + "/tempocapt/small.png", {60, 60}, Qt::blue)});
  // A 60-pixel picture is not enlarged: 60 × 15 = 900 twips each way.
  EXPECT_EQ(f.GrandeMinia.Width(), 900);
  EXPECT_EQ(f.GrandeMinia.Height(), 900);
  EXPECT_EQ(f.PetiteMinia.Width(), 1050);  // stays a 70-pixel square
  EXPECT_EQ(f.PetiteMinia.Height(), 1050);
  // Inside the picture the pixel is blue; at (65, 65), past the 60 pixels of the picture, the
  // 70-pixel square is white.
  EXPECT_GT(f.PetiteMinia.Image().pixelColor(10, 10).blue(), 240);
  EXPECT_LT(f.PetiteMinia.Image().pixelColor(10, 10).red(), 15);
  EXPECT_EQ(f.PetiteMinia.Image().pixelColor(65, 65), QColor(Qt::white));
}

TEST_F(Forum, PictureThatCannotBeReadSaysWhyAndCannotBeSent) {
  QFile texte(donnees_ + "/tempocapt/notes.jpg");
  ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
  texte.write("not a picture");
  texte.close();
  // The preview shown for any picture that cannot be read; both previews are compared with it.
  const QImage indispo(testenv::binDir() + "/MinIndisp.jpg");
  ASSERT_FALSE(indispo.isNull());
  struct Cas {
    QStringList args;
    bool box;
  };
  // A missing file and a text file each raise a box; no argument at all raises none, yet all three
  // give the same unavailable previews and a disabled upload.
  const Cas cas[] = {{{donnees_ + "/missing.jpg"}, true}, {{texte.fileName()}, true}, {{}, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    if (c.box) testenv::dialogs().expectMsgBox("cannot be read as a picture", vb::vbOK);
    FrmForum& f = ouvrir(c.args);
    testenv::dialogs().verify();
    EXPECT_FALSE(f.CmdUpload.Enabled());
    EXPECT_EQ(etat(f), depart());
    EXPECT_EQ(f.GrandeMinia.Picture(), indispo);
    EXPECT_EQ(f.PetiteMinia.Picture(), indispo);
    vb::resetFormsForTests();
  }
  // A file handed at start that cannot be read is left on disk.
  EXPECT_TRUE(QFile::exists(texte.fileName()));
}

// The window's three states: after start, after an upload (or a history
// choice), after another picture; a failed upload changes none of them.
TEST_F(Forum, ThreeStatesAroundUploadsAndAnotherPicture) {
  // Two hosts that succeed with different ids and one that answers with a fault, swapped through
  // options.adresseHote to drive the three states.
  testenv::ImageHost premier("success", "First_1");
  testenv::ImageHost second("success", "Second_2");
  testenv::ImageHost faute("fault-int");
  ASSERT_TRUE(premier.started() && second.started() && faute.started());
  const QString recu = copie();
  FrmForum& f = ouvrir({recu}, &premier);
  EXPECT_EQ(etat(f), depart());

  f.CmdUpload_Click();
  EXPECT_EQ(f.Labverif.Caption(), page(premier, "First_1"));
  // After a success the page is shown, but the link code stays empty until a kind is chosen.
  EXPECT_EQ(etat(f), (Etat{true, true, true, ""}));  // the code waits for a kind
  // Kind 8 gives the bare page address.
  f.OptTypLien[8].setValue(true);
  EXPECT_EQ(f.TxtLienForum.Text(), page(premier, "First_1"));

  f.options.adresseHote = faute.address();
  testenv::dialogs().expectMsgBox("Server returned a fault. Code is '42'", vb::vbOK);
  f.CmdUpload_Click();
  testenv::dialogs().verify();
  // The fault leaves the state, the shown code and the id of the earlier success.
  EXPECT_EQ(etat(f), (Etat{true, true, true, page(premier, "First_1")}));
  EXPECT_EQ(f.IdImage, "First_1");

  const QString autre = picture(testenv::home() + "/Pictures/other.png", {20, 20}, Qt::green);
  testenv::dialogs().expectFileDialog(1, "", autre);
  f.CdeParcourir_Click();
  EXPECT_EQ(etat(f), depart());
  EXPECT_EQ(f.CheminImage, autre);
  EXPECT_EQ(f.LabChemImg.Caption(), autre);
  // A chosen picture gets the comment gLngForum00, while the picture handed at start had
  // gLngForum03.
  EXPECT_EQ(f.CommentImage, gLngForum00);
  EXPECT_TRUE(f.CmdUpload.Enabled());

  // A new id: the kind still chosen shows that picture's code at once.
  f.options.adresseHote = second.address();
  f.CmdUpload_Click();
  EXPECT_EQ(etat(f), (Etat{true, true, true, page(second, "Second_2")}));

  const QJsonArray a = premier.requests(), b = second.requests();
  ASSERT_EQ(a.size(), 1);
  ASSERT_EQ(b.size(), 1);
  // The handed copy goes out under its Capt name as parameters 1 and 2, with gLngForum03 as
  // comment and a single blank as parameter 4; the chosen picture is sent under its own file name.
  EXPECT_EQ(param(a[0].toObject(), 1), "Capt07032026-090504.jpg");
  EXPECT_EQ(param(a[0].toObject(), 2), "Capt07032026-090504.jpg");
  EXPECT_EQ(param(a[0].toObject(), 3), gLngForum03);
  EXPECT_EQ(param(a[0].toObject(), 4), " ");
  EXPECT_EQ(param(b[0].toObject(), 1), "other.png");
  EXPECT_EQ(param(b[0].toObject(), 3), gLngForum00);

  // One history line per upload that succeeded, shown in the menu too.
  const QStringList lignes = lignesHisto();
  ASSERT_EQ(lignes.size(), 2);
  // Each history line is its entry in quotes; 120 padded characters plus two quotes make the 122
  // checked on the next line.
  EXPECT_EQ(lignes[0], '"' + histo::texteEntree(vb::Now(), page(premier, "First_1")) + '"');
  EXPECT_EQ(lignes[1].size(), 122);
  EXPECT_TRUE(lignes[1].startsWith("\"2026/03/07 - " + page(second, "Second_2") + "  "));
  ASSERT_EQ(f.mnulhisto.Count(), 2);
  // The menu item shows the entry without its quotes.
  EXPECT_EQ(f.mnulhisto[1].Caption(), histo::texteEntree(vb::Now(), page(second, "Second_2")));
  EXPECT_TRUE(QFile::exists(recu));
}

TEST_F(Forum, CancelledFileDialogChangesNothing) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  const QString recu = copie();
  FrmForum& f = ouvrir({recu}, &host);
  f.CmdUpload_Click();
  f.OptTypLien[2].setValue(true);
  // State, path, comment and preview are kept to show that the cancelled dialog touches none of
  // them.
  const Etat avant = etat(f);
  ASSERT_FALSE(avant.lien.isEmpty());
  const QImage apercu = f.GrandeMinia.Image();

  // The absent answer stands for the user cancelling the dialog.
  testenv::dialogs().expectFileDialog(1, "", std::nullopt);
  f.CdeParcourir_Click();
  testenv::dialogs().verify();
  EXPECT_EQ(etat(f), avant);
  EXPECT_EQ(f.CheminImage, recu);
  EXPECT_EQ(f.CommentImage, gLngForum03);
  EXPECT_EQ(f.GrandeMinia.Image(), apercu);
}

TEST_F(Forum, ChosenPictureThatCannotBeReadKeepsItsPath) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  FrmForum& f = ouvrir({copie()}, &host);
  // Three bytes that are no picture: the preview turns unavailable, yet the path is kept and the
  // upload stays enabled.
  const QString abime = donnees_ + "/broken.jpg";
  QFile b(abime);
  ASSERT_TRUE(b.open(QIODevice::WriteOnly));
  b.write("xyz");
  b.close();
  testenv::dialogs().expectFileDialog(1, "", abime);
  testenv::dialogs().expectMsgBox("cannot be read as a picture", vb::vbOK);
  f.CdeParcourir_Click();
  testenv::dialogs().verify();
  EXPECT_EQ(f.GrandeMinia.Picture(), QImage(testenv::binDir() + "/MinIndisp.jpg"));
  EXPECT_TRUE(f.CmdUpload.Enabled());
  f.CmdUpload_Click();  // a later upload sends that file
  ASSERT_EQ(host.requests().size(), 1);
  // The host got the whole three-byte file, so the upload sent the chosen path and not the earlier
  // copy.
  EXPECT_EQ(host.requests()[0].toObject()["file_length"].toInt(), 3);
}

TEST_F(Forum, FailedUploadsChangeNothingAndSayWhy) {
  const QString recu = copie();
  struct Cas {
    const char* scenario;  // nullptr: no image host configured
    QString box;
  };
  // One case per kind of host reply: a fault with a text code, an HTTP error, two return values, a
  // dropped connection, a value that is not a string, and no host at all; the last three give
  // gLngForum04 with the reason after it.
  const Cas cas[] = {
      {"fault-string", "Server returned a fault. Code is 'E_FULL', description is 'Quota exceeded'."},
      {"http-404", "HTTP error encountered. Code is '404', description is 'Not Found'."},
      {"two", "Expecting one return parameter, received '2'."},
      {"close", gLngForum04 + "\n(the image host did not answer"},
      {"int-value", gLngForum04 + "\n(the image host returned a value that is not a string"},
      {nullptr, gLngForum04 + "\n(no image host is set"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.scenario ? c.scenario : "no host");
    // Left empty for the no-host case, so the window is opened with no host address.
    std::optional<testenv::ImageHost> host;
    if (c.scenario) {
      host.emplace(c.scenario);
      ASSERT_TRUE(host->started());
    }
    FrmForum& f = ouvrir({recu}, host ? &*host : nullptr);
    testenv::dialogs().expectMsgBox(c.box, vb::vbOK);
    f.CmdUpload_Click();
    testenv::dialogs().verify();
    EXPECT_EQ(etat(f), depart());
    EXPECT_TRUE(f.IdImage.isEmpty());
    EXPECT_EQ(f.mnulhisto.Count(), 1);
    // No failure leaves the busy cursor set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    vb::resetFormsForTests();
  }
  // Failed uploads write no history line.
  EXPECT_TRUE(lignesHisto().isEmpty());
  EXPECT_TRUE(QFile::exists(recu));
}

// What the program adds to a box of its own or to a text of the language file
// (a reason, a detail) is in the language chosen.
TEST_F(Forum, AddedTextsAreInTheLanguageChosen) {
  const QString recu = copie();
  const QString texte = donnees_ + "/notes.jpg";
  QFile t(texte);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write("not a picture");
  t.close();
  const QString absent = donnees_ + "/missing.jpg";
  // A free loopback port with nothing listening on it, for the unreachable-host case.
  const QString refuse = QString("http://127.0.0.1:%1").arg(testenv::freeLoopbackPort());
  struct Langue {
    const char* code;
    QString sansHote, injoignable, contenu, manque, histo, sansAdresse;
  };
  const Langue langues[] = {
      {"ConstPRJA", "no image host is set (VELISTROM_IMAGE_HOST gives its address, such as http://host:port)",
       "the image host cannot be reached", "The file \"" + texte + "\" cannot be read as a picture (",
       "The file \"" + absent + "\" cannot be read as a picture (the file does not exist).",
       "The picture was sent, but the upload history could not be written: ",
       "This history entry holds no usable page address:\ngarbage"},
      {"ConstPRJF",
       "aucun hébergeur d'images n'est défini (VELISTROM_IMAGE_HOST donne son adresse, telle que "
       "http://hote:port)",
       "l'hébergeur d'images est injoignable",
       "Le fichier « " + texte +
           " » ne peut pas être lu comme une image (son contenu n'est pas une image lisible).",
       "Le fichier « " + absent + " » ne peut pas être lu comme une image (le fichier n'existe pas).",
       "L'image a été envoyée, mais l'historique des envois n'a pas pu être écrit : ",
       "Cette entrée de l'historique ne contient aucune adresse de page utilisable :\ngarbage"},
  };
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  for (const Langue& l : langues) {
    SCOPED_TRACE(l.code);
    QFile spoken(donnees_ + "/spoken.txt");
    ASSERT_TRUE(spoken.open(QIODevice::WriteOnly));
    spoken.write(QByteArray(l.code) + "\r\n");
    spoken.close();
    // spoken.txt names the language, and the texts are read from the language file beside the
    // binaries, so the gLngForum texts follow each language in turn.
    ASSERT_TRUE(ConstAppli::chargerTextes(donnees_, testenv::binDir()));
    // The text of the last box shown, read after verify.
    auto derniere = [] { return testenv::dialogs().shown().back().text; };

    FrmForum& f = ouvrir({recu});
    // No address at all, then an address that refuses; each box is gLngForum04, a line break, and
    // the reason in parentheses.
    for (const auto& [adresse, raison] : {std::pair{std::optional<QString>(), l.sansHote}, {refuse, l.injoignable}}) {
      f.options.adresseHote = adresse;
      testenv::dialogs().expectMsgBox(gLngForum04, vb::vbOK);
      f.CmdUpload_Click();
      testenv::dialogs().verify();
      EXPECT_EQ(derniere(), gLngForum04 + "\n(" + raison + ")");
    }
    vb::resetFormsForTests();

    for (const QString& chemin : {texte, absent}) {
      testenv::dialogs().expectMsgBox(chemin, vb::vbOK);
      ouvrir({chemin});
      testenv::dialogs().verify();
      if (chemin == absent) {
        EXPECT_EQ(derniere(), l.manque);
      } else {
        // Only the start is compared here, since the reason that follows it is not written out for
        // every language.
        EXPECT_TRUE(derniere().startsWith(l.contenu)) << derniere().toStdString();
      }
      vb::resetFormsForTests();
    }

    FrmForum& g = ouvrir({recu}, &host);
    ASSERT_TRUE(QFile::remove(donnees_ + "/historforum.txt"));
    // A folder put in the history's place makes writing the line fail after the host has already
    // accepted the picture.
    ASSERT_TRUE(QDir().mkpath(donnees_ + "/historforum.txt"));
    testenv::dialogs().expectMsgBox(l.histo, vb::vbOK);
    g.CmdUpload_Click();
    testenv::dialogs().verify();
    // Removing the folder lets the next case open the window again with a history file.
    ASSERT_TRUE(QDir().rmdir(donnees_ + "/historforum.txt"));
    vb::resetFormsForTests();

    // A history entry without a page address.
    QFile h(donnees_ + "/historforum.txt");
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    // A quoted entry with no page address, listed as the menu's only item.
    h.write("\"garbage\"\r\n");
    h.close();
    FrmForum& k = ouvrir({recu});
    testenv::dialogs().expectMsgBox(l.sansAdresse, vb::vbOK);
    k.mnulhisto[0].trigger();
    testenv::dialogs().verify();
    EXPECT_EQ(derniere(), l.sansAdresse);
    vb::resetFormsForTests();
    QFile::remove(h.fileName());
  }
}

// The history file cannot take the line: the upload still succeeded, and the
// window says so instead of reporting a failed upload.
TEST_F(Forum, UnwritableHistoryIsReportedAsSuchAfterASuccess) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  FrmForum& f = ouvrir({copie()}, &host);
  ASSERT_TRUE(QFile::remove(donnees_ + "/historforum.txt"));
  // Same folder trick: the upload succeeds but its line cannot be written.
  ASSERT_TRUE(QDir().mkpath(donnees_ + "/historforum.txt"));
  testenv::dialogs().expectMsgBox("The picture was sent, but the upload history could not be written", vb::vbOK);
  f.CmdUpload_Click();
  testenv::dialogs().verify();
  // The page address is still shown, and the chosen kind still builds its code from it.
  EXPECT_EQ(f.Labverif.Caption(), page(host));
  f.OptTypLien[8].setValue(true);
  EXPECT_EQ(etat(f), (Etat{true, true, true, page(host)}));
  // The menu keeps its placeholder, as no line reached the history.
  EXPECT_EQ(f.mnulhisto[0].Caption(), gLngForum29);
}

TEST_F(Forum, QuitDeletesOnlyOurOwnCopyAndTheCloseBoxNothing) {
  QDir().mkpath(testenv::home() + "/Pictures");
  struct Cas {
    const char* nom;
    QString fichier;
    bool quitter;  // the Quit button, else the close box
    bool supprime;
  };
  // Only the copy inside tempocapt goes on Quit; a path that starts with the data folder but
  // climbs out of it through ".." is kept, and the close box deletes nothing.
  const Cas cas[] = {
      {"our copy, Quit", donnees_ + "/tempocapt/a.jpg", true, true},
      {"a user's file, Quit", testenv::home() + "/Pictures/mine.jpg", true, false},
      {"only looks inside", donnees_ + "/../b.jpg", true, false},
      {"our copy, close box", donnees_ + "/tempocapt/c.jpg", false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    picture(c.fichier);
    FrmForum& f = ouvrir({c.fichier});
    if (c.quitter)
      f.CdeQuitter.click_();
    else
      f.widget()->close();
    // Quit and the close box both end the window.
    EXPECT_EQ(frmForum.existing(), nullptr);
    EXPECT_EQ(QFile::exists(c.fichier), !c.supprime);
    vb::resetFormsForTests();
  }

  // After another picture, Quit still deletes the file it was handed, never the chosen one.
  const QString recu = copie("d.jpg"), choisi = copie("e.jpg");
  FrmForum& f = ouvrir({recu});
  testenv::dialogs().expectFileDialog(1, "", choisi);
  f.CdeParcourir_Click();
  f.CdeQuitter_Click();
  EXPECT_FALSE(QFile::exists(recu));
  EXPECT_TRUE(QFile::exists(choisi));
}

TEST_F(Forum, CommentFlow) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  FrmForum& f = ouvrir({copie()}, &host);
  {
    // Accepting the default twice adds the suffix twice.
    testenv::BoxRecorder accepte;
    // Each accepted default appends " - Velistrom" again: gLngForum03 becomes gLngForum03 + " -
    // Velistrom", then gains a second suffix.
    f.CdeTitre_Click();
    EXPECT_EQ(f.CommentImage, gLngForum03 + " - Velistrom");
    f.CdeTitre_Click();
    EXPECT_EQ(f.CommentImage, gLngForum03 + " - Velistrom - Velistrom");
    EXPECT_EQ(accepte.boxes(), (QStringList(2, "input|" + gLngForum02 + "|" + gLngForum01)));
  }
  // Quotes and angle brackets go into the comment and the upload unchanged; only the HTML code of
  // kind 7 escapes them, as &quot;, &lt; and &gt;.
  testenv::dialogs().expectInputBox(gLngForum01, QString("Sunset \"over\" <the> bay"));
  f.CdeTitre_Click();
  EXPECT_EQ(f.CommentImage, "Sunset \"over\" <the> bay - Velistrom");
  f.CmdUpload_Click();
  EXPECT_EQ(param(host.requests()[0].toObject(), 3), "Sunset \"over\" <the> bay - Velistrom");
  f.OptTypLien[7].setValue(true);
  EXPECT_EQ(f.TxtLienForum.Text(),
            "<a href=\"" + page(host) + "\" target=\"_blank\" title=\"Sunset &quot;over&quot; &lt;the&gt; bay - Velistrom\">Capt07032026-090504.jpg</a>");

  // An empty answer or a cancel gives the start's comment back, not the one
  // another picture had.
  testenv::dialogs().expectFileDialog(1, "", copie("other.jpg"));
  f.CdeParcourir_Click();
  EXPECT_EQ(f.CommentImage, gLngForum00);
  // An empty answer and a cancel both set gLngForum03 back, even though the current picture's
  // comment had been gLngForum00.
  for (const std::optional<QString>& reponse : {std::optional<QString>(QString()), std::optional<QString>()}) {
    testenv::dialogs().expectInputBox(gLngForum01, reponse);
    f.CommentImage = "x";
    f.CdeTitre_Click();
    EXPECT_EQ(f.CommentImage, gLngForum03);
  }
}

TEST_F(Forum, LinkCodeIsSelectedCopiedAndThePageOpens) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  FrmForum& f = ouvrir({copie("shot.jpeg")}, &host);
  f.CmdUpload_Click();
  f.OptTypLien[5].setValue(true);
  // The same values the window holds: host address, default id, extension, comment and file name,
  // so the shown text must equal CodeLien for kind 5.
  const lien::ValeursLien v{host.address(), kId, "jpeg", gLngForum03, "shot.jpeg"};
  EXPECT_EQ(f.TxtLienForum.Text(), lien::CodeLien(5, v));
  // In kind 5 the extension follows the id with no dot between them.
  EXPECT_TRUE(f.TxtLienForum.Text().contains("/avatar/" + kId + "jpeg\""));
  EXPECT_EQ(f.TxtLienForum.SelStart(), 0);
  // The whole code is selected as soon as it is shown.
  EXPECT_EQ(f.TxtLienForum.SelLength(), f.TxtLienForum.Text().size());

  EXPECT_FALSE(f.Labcoller.Visible());
  f.CdeCopier.click_();
  EXPECT_EQ(platform::clipboard::text(), f.TxtLienForum.Text());
  // The paste hint appears only once the code has been copied.
  EXPECT_TRUE(f.Labcoller.Visible());

  f.Labverif_Click();
  // A click on the shown address opens the page once.
  EXPECT_EQ(ouverts(1), QStringList{page(host)});
}

// While the host takes its time the window repaints and its timers run, but a
// click on Quit or the close box does nothing: the file being sent stays.
TEST_F(Forum, UploadUnderWayTakesNoInputButRepaints) {
  testenv::ImageHost host("hang");
  ASSERT_TRUE(host.started());
  const QString recu = copie();
  FrmForum& f = ouvrir({recu}, &host);
  // The hanging host never answers, so this total limit ends the upload in a gLngForum04 box after
  // about 1.5 seconds.
  f.options.limites.total = std::chrono::milliseconds(1500);
  QApplication::processEvents();

  int peint = 0;
  // Counts the upload button's paint events and lets each one through by returning false.
  struct Compteur : QObject {
    int* n;
    explicit Compteur(int* c) : n(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*n;
      return false;
    }
  } compteur(&peint);
  f.CmdUpload.widget()->installEventFilter(&compteur);
  bool occupe = false;
  int peintAvant = -1;
  // Fires while the upload waits: it records that the window is busy, asks the button to repaint,
  // and tries Quit, Escape and the close box.
  QTimer::singleShot(300, [&] {
    occupe = vb::busy();
    peintAvant = peint;
    f.CmdUpload.widget()->update();
    QTest::mouseClick(f.CdeQuitter.widget(), Qt::LeftButton);
    QTest::keyClick(f.widget(), Qt::Key_Escape);
    f.widget()->close();
  });
  testenv::dialogs().expectMsgBox(gLngForum04, vb::vbOK);
  f.CmdUpload_Click();
  testenv::dialogs().verify();
  EXPECT_TRUE(occupe);
  // More paints after the timer's request show that the window kept repainting during the upload.
  EXPECT_GT(peint, peintAvant);
  EXPECT_TRUE(QFile::exists(recu));
  // None of the closing attempts took effect: the file is still there and the same window is still
  // shown.
  EXPECT_EQ(frmForum.existing(), &f);
  EXPECT_TRUE(f.widget()->isVisible());
}

}  // namespace
