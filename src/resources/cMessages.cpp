/*
 * Holds a fixed, compile-time table of interface texts, each stored under a number in four
 * languages, and offers lookup by number or the whole table as a read-only span. Each entry is
 * written as number, then a first text with no language tag, then the fi text, the sv text and an
 * English text. The table sits in static storage, so the pointers and spans handed out stay valid
 * for the whole run. Numbers come in blocks, 1001–1034, 1050–1104, 1150–1190 and 1200–1201, with
 * gaps between. Some numbers carry the same texts, such as 1002 and 1003, so changing one entry
 * leaves the other as it was.
 */
#include "resources/cMessages.h"

#include <array>

namespace {

// Every message in the four languages, in the same numbering.
constexpr std::array kMessages{
    cMessage{1001, "Sorvand - fra Veldra",
             "Sorvand - Veldra", // fi
             "Sorvand från Veldra", // sv
             "Sorvand by Veldra"},
    cMessage{1002, "En detaljplan må opprettes for denne gudstjenesten før et dokument kan opprettes.",
             "Tälle jumalanpalvelukselle on laadittava yksityiskohtainen suunnitelma, ennen kuin asiakirjan voi avata Sorvandissa.", // fi
             "En detaljplan måste skapas för den här gudstjänsten innan ett dokument kan öppnas i Sorvand.", // sv
             "A detail plan must be created for this liturgy before a Sorvand document can be opened."},
    cMessage{1003, "En detaljplan må opprettes for denne gudstjenesten før et dokument kan opprettes.",
             "Tälle jumalanpalvelukselle on laadittava yksityiskohtainen suunnitelma, ennen kuin asiakirjan voi avata Sorvandissa.", // fi
             "En detaljplan måste skapas för den här gudstjänsten innan ett dokument kan öppnas i Sorvand.", // sv
             "A detail plan must be created for this liturgy before a Sorvand document can be opened."},
    cMessage{1004, "Feil ved lasting av verktøylinje...",
             "Virhe työkalurivien latauksessa...", // fi
             "Fel vid inläsning av verktygsfält...", // sv
             "Error loading toolbars..."},
    cMessage{1005, "Feil ved lesing av gudstjenesten...",
             "Virhe jumalanpalveluksen latauksessa...", // fi
             "Fel vid inläsning av gudstjänsten...", // sv
             "Error loading service..."},
    cMessage{1006, "Sidebredde",
             "Sivun leveys", // fi
             "Sidbredd", // sv
             "Page Width"},
    cMessage{1007, "Faktisk størrelse",
             "Todellinen koko", // fi
             "Verklig storlek", // sv
             "Actual Size"},
    cMessage{1008, "En hel side",
             "Koko sivu", // fi
             "Hel sida", // sv
             "One page"},
    cMessage{1009, "Flere sider",
             "Useita sivuja", // fi
             "Flera sidor", // sv
             "Show pages"},
    cMessage{1010, "Inkluder tittel...",
             "Sisällytä otsikko...", // fi
             "Ta med rubrik...", // sv
             "Include title..."},
    cMessage{1011, "Inkluder innhold...",
             "Sisällytä sisältö...", // fi
             "Ta med innehåll...", // sv
             "Include paragraph with content..."},
    cMessage{1012, "Inkluder notebilde...",
             "Sisällytä nuottikuva...", // fi
             "Ta med notbild...", // sv
             "Include music graphic..."},
    cMessage{1013, "Vis alle elementer...",
             "Näytä kaikki osat...", // fi
             "Visa alla moment...", // sv
             "Show all items..."},
    cMessage{1014, "Vis elementer som er valgt å tas med i utskrift...",
             "Näytä tulostettavat osat...", // fi
             "Visa moment som ska skrivas ut...", // sv
             "Show items to be printed..."},
    cMessage{1015, "Oppdater dokumentet...",
             "Päivitä asiakirja...", // fi
             "Uppdatera dokumentet...", // sv
             "Update document..."},
    cMessage{1016, "Erstatt bilde",
             "Korvaa nykyinen kuva", // fi
             "Ersätt aktuell bild", // sv
             "Replace current image"},
    cMessage{1017, "Sett inn ved kursor",
             "Lisää kohdistimen kohtaan", // fi
             "Infoga vid markören", // sv
             "Insert at cursor"},
    cMessage{1018, "Kopier",
             "Kopioi", // fi
             "Kopiera", // sv
             "Copy"},
    cMessage{1019, "Forhåndsvis",
             "Esikatselu", // fi
             "Förhandsgranska", // sv
             "Preview"},
    cMessage{1020, "Skriv ut",
             "Tulosta", // fi
             "Skriv ut", // sv
             "Print"},
    cMessage{1021, "Åpne Word-mal",
             "Avaa Word-malli", // fi
             "Öppna Word-mall", // sv
             "Open Word-template"},
    cMessage{1022, "Format",
             "Muotoilu", // fi
             "Format", // sv
             "Format"},
    cMessage{1023, "Outline",
             "Jäsennys", // fi
             "Disposition", // sv
             "Outline"},
    cMessage{1024, "Ressurser",
             "Aineistot", // fi
             "Resurser", // sv
             "Resources"},
    cMessage{1025, "Feil ved lesing av side maler...",
             "Virhe sivumallien lukemisessa...", // fi
             "Fel vid inläsning av sidmallar...", // sv
             "Error reading Page Templates..."},
    cMessage{1026, "Om gudstjenesten",
             "Tietoja jumalanpalveluksesta", // fi
             "Om gudstjänsten", // sv
             "About the service"},
    cMessage{1027, "Stab",
             "Toimittajat", // fi
             "Medverkande", // sv
             "Ministers"},
    cMessage{1028, "Veldra Ressurs Browser",
             "Veldran aineistoselain", // fi
             "Veldras resursbläddrare", // sv
             "Veldra Resource Browser"},
    cMessage{1029, "Andre ressurser",
             "Muut aineistot", // fi
             "Övriga resurser", // sv
             "Additional Resources"},
    cMessage{1030, "Om gudstjenesten",
             "Tietoja jumalanpalveluksesta", // fi
             "Om gudstjänsten", // sv
             "About the service"},
    cMessage{1031, "Stab",
             "Toimittajat", // fi
             "Medverkande", // sv
             "Ministers"},
    cMessage{1032, "Bilde for ",
             "Kuvat: ", // fi
             "Bilder för ", // sv
             "Graphics for "},
    cMessage{1033, "Tematiske bilder",
             "Teemakuvat", // fi
             "Tematiska bilder", // sv
             "Thematic Clip Art"},
    cMessage{1034, "Forbereder dokumentet...",
             "Valmistellaan asiakirjaa...", // fi
             "Förbereder dokumentet...", // sv
             "Preparing document..."},
    cMessage{1050, "Sorvand - fra Veldra",
             "Sorvand - Veldra", // fi
             "Sorvand från Veldra", // sv
             "Sorvand by Veldra"},
    cMessage{1051, "Sorvand maler",
             "Sorvandin mallit", // fi
             "Sorvands mallar", // sv
             "Sorvand Templates"},
    cMessage{1052, "Ny",
             "Uusi", // fi
             "Nytt", // sv
             "New"},
    cMessage{1053, "Nytt dokument",
             "Uusi asiakirja", // fi
             "Nytt dokument", // sv
             "New document"},
    cMessage{1054, "Standard",
             "Vakio", // fi
             "Standard", // sv
             "Standard"},
    cMessage{1055, "Åpne",
             "Avaa", // fi
             "Öppna", // sv
             "Open"},
    cMessage{1056, "Åpne dokument for gjeldende gudstjeneste",
             "Avaa tämän jumalanpalveluksen asiakirjat", // fi
             "Öppna dokument för den aktuella gudstjänsten", // sv
             "Open Sorvand documents for current liturgy"},
    cMessage{1057, "Lagre",
             "Tallenna", // fi
             "Spara", // sv
             "Save"},
    cMessage{1058, "Lagre dokument",
             "Tallenna asiakirja", // fi
             "Spara dokumentet", // sv
             "Save document"},
    cMessage{1059, "Skriv ut",
             "Tulosta", // fi
             "Skriv ut", // sv
             "Print"},
    cMessage{1060, "Skriv ut dokument",
             "Tulosta asiakirja", // fi
             "Skriv ut dokumentet", // sv
             "Print document"},
    cMessage{1061, "Forhåndsvis",
             "Esikatselu", // fi
             "Förhandsgranska", // sv
             "Preview"},
    cMessage{1062, "Forhåndsvis dokument",
             "Tulostuksen esikatselu", // fi
             "Förhandsgranska utskrift", // sv
             "Print Preview"},
    cMessage{1063, "Vis panel",
             "Näytä paneeli", // fi
             "Visa panel", // sv
             "Show Panel"},
    cMessage{1064, "Vis/Skjul Sorvand panel",
             "Näytä/piilota Sorvandin paneeli", // fi
             "Visa/dölj Sorvands panel", // sv
             "Show/Hide Sorvand Panel"},
    cMessage{1065, "Vis utskrifts outline",
             "Näytä tulostuksen jäsennys", // fi
             "Visa utskriftens disposition", // sv
             "Show Print Outline"},
    cMessage{1066, "Vis/skjul utskrifts outline",
             "Näytä/piilota tulostuksen jäsennys", // fi
             "Visa/dölj utskriftens disposition", // sv
             "Show/Hide Print Outline"},
    cMessage{1067, "Type dokument",
             "Asiakirjan tyyppi", // fi
             "Dokumenttyp", // sv
             "Guide to create"},
    cMessage{1068, "Tilgjengelige dokument formater",
             "Käytettävissä olevat asiakirjamuodot", // fi
             "Tillgängliga dokumentformat", // sv
             "Available Guide formats to create"},
    cMessage{1069, "Opprett dokument",
             "Luo asiakirja", // fi
             "Skapa dokument", // sv
             "Generate Document"},
    cMessage{1070, "Opprett dokument",
             "Luo asiakirja", // fi
             "Skapa dokument", // sv
             "Generate Document"},
    cMessage{1071, "Reduser skrift størrelse",
             "Pienennä fonttikokoa", // fi
             "Minska teckenstorleken", // sv
             "Decrease font size"},
    cMessage{1072, "Reduser skrift størrelse",
             "Pienennä fonttikokoa", // fi
             "Minska teckenstorleken", // sv
             "Decrease font size"},
    cMessage{1073, "Øk skrift størrelse",
             "Suurenna fonttikokoa", // fi
             "Öka teckenstorleken", // sv
             "Increase font size"},
    cMessage{1074, "Øk skrift størrelse",
             "Suurenna fonttikokoa", // fi
             "Öka teckenstorleken", // sv
             "Increase font size"},
    cMessage{1075, "Tilpass sider",
             "Sovita sivuille", // fi
             "Anpassa till sidor", // sv
             "Fit to Pages"},
    cMessage{1076, "Reduser med EN side",
             "Supista yhdellä sivulla", // fi
             "Minska med en sida", // sv
             "Reduce by one page"},
    cMessage{1077, "Aktuell størrelse",
             "Todellinen koko", // fi
             "Verklig storlek", // sv
             "Actual Size"},
    cMessage{1078, "Vis aktuell størrelse",
             "Näytä todellinen koko", // fi
             "Visa verklig storlek", // sv
             "Show Actual Size"},
    cMessage{1079, "Hel side bredde",
             "Sovita sivun leveyteen", // fi
             "Anpassa till sidbredd", // sv
             "Fit Width"},
    cMessage{1080, "Hel side bredde",
             "Sovita sivun leveyteen", // fi
             "Anpassa till sidbredd", // sv
             "Fit Width"},
    cMessage{1081, "Vis flere sider",
             "Näytä useita sivuja", // fi
             "Visa flera sidor", // sv
             "Show pages"},
    cMessage{1082, "Vis flere sider",
             "Näytä useita sivuja", // fi
             "Visa flera sidor", // sv
             "Show pages"},
    cMessage{1083, "Hjelp",
             "Ohje", // fi
             "Hjälp", // sv
             "Help"},
    cMessage{1084, "Hjelp",
             "Ohje", // fi
             "Hjälp", // sv
             "Help"},
    cMessage{1085, "Exit",
             "Lopeta", // fi
             "Avsluta", // sv
             "Exit"},
    cMessage{1086, "Avslutt Sorvand",
             "Lopeta Sorvand", // fi
             "Avsluta Sorvand", // sv
             "Exit Sorvand"},
    cMessage{1087, "Veldra Ressurs Browser",
             "Veldran aineistoselain", // fi
             "Veldras resursbläddrare", // sv
             "Veldra Resource Browser"},
    cMessage{1088, "Start Veldra Ressurs Browser",
             "Käynnistä Veldran aineistoselain", // fi
             "Starta Veldras resursbläddrare", // sv
             "Start Veldra Resource Browser"},
    cMessage{1089, "Hjem",
             "Aloitussivulle", // fi
             "Till startsidan", // sv
             "Go home"},
    cMessage{1090, "Hjem",
             "Aloitussivulle", // fi
             "Till startsidan", // sv
             "Go home"},
    cMessage{1091, "Åpne i Word",
             "Avaa Wordissa", // fi
             "Öppna i Word", // sv
             "Open in Word"},
    cMessage{1092, "Åpne gjeldende dokument i MS Word",
             "Avaa nykyinen asiakirja MS Wordissa", // fi
             "Öppna aktuellt dokument i MS Word", // sv
             "Open current document in MS Word"},
    cMessage{1093, "Side formater",
             "Sivumuodot", // fi
             "Sidformat", // sv
             "Page Formats"},
    cMessage{1094, "Vis alle/standard side formater",
             "Näytä kaikki sivumuodot tai vain vakiomuodot", // fi
             "Visa alla sidformat eller endast standardformat", // sv
             "Show all/standard page format options"},
    cMessage{1095, "Zoom",
             "Zoomaus", // fi
             "Zooma", // sv
             "Zoom"},
    cMessage{1096, "Velg zoom",
             "Valitse zoomaus", // fi
             "Välj zoomnivå", // sv
             "Select zoom"},
    cMessage{1097, "Gjenopprett lagrede versjoner",
             "Palauta tallennettu versio", // fi
             "Återställ sparade versioner", // sv
             "Restore saved versions"},
    cMessage{1098, "Lagre utskriftsvalg",
             "Tallenna tulostusvalinta", // fi
             "Spara utskriftsval", // sv
             "Save Print mask"},
    cMessage{1099, "Les inn utskriftsvalg",
             "Lataa tulostusvalinta", // fi
             "Läs in utskriftsval", // sv
             "Load Print mask"},
    cMessage{1100, "Slett utskrifstvalg",
             "Poista tulostusvalinta", // fi
             "Ta bort utskriftsval", // sv
             "Delete Print mask"},
    cMessage{1101, "Gi navn på utskriftsvalg",
             "Anna tulostusvalinnalle nimi", // fi
             "Ange ett namn på utskriftsvalet", // sv
             "Enter a name for this Print Mask"},
    cMessage{1102, "Utskriftsvalg",
             "Tulostusvalinta", // fi
             "Utskriftsval", // sv
             "Print mask"},
    cMessage{1103, "Bruk utskriftsvalg (dobbel-klikk på ønsket utskriftsvalg)",
             "Käytä tulostusvalintaa (valitse kaksoisnapsauttamalla)", // fi
             "Använd utskriftsval (dubbelklicka för att välja)", // sv
             "Apply print mask (double-click to select)"},
    cMessage{1104, "Ingen utskriftsvalg finnes.",
             "Tälle mallille ei ole tallennettu tulostusvalintoja.", // fi
             "Det finns inga utskriftsval för den här mallen.", // sv
             "No printmasks exists for this template."},
    cMessage{1150, "Sorvand dokument",
             "Sorvand -asiakirja ", // fi
             "Sorvand dokument ", // sv
             "Sorvand Document "},
    cMessage{1151, "Gudstjenesteagende",
             "Jumalanpalvelusvihko", // fi
             "Gudstjänstprogram", // sv
             "Worship Aid"},
    cMessage{1152, "Lagrer ",
             "Tallennetaan ", // fi
             "Sparar ", // sv
             "Saving "},
    cMessage{1153, "Oppretter endelig dokument...",
             "Luodaan lopullista asiakirjaa...", // fi
             "Skapar slutligt dokument...", // sv
             "Creating final document..."},
    cMessage{1154, "Et tre-foldet dokument kan ikke være mer enn 2 sider. Prøv å reduser størrelsen på dokumentet.",
             "Kolmipalstaisessa asiakirjassa voi olla vain kaksi sivua. Yritä supistaa yhdellä sivulla.", // fi
             "Ett 3-fold dokument kan inte vara mer än 2 sidor. Försök minska dokumentstorleken.", // sv
             "A Tri-Fold document can not be more than 2 pages. Try to reduce the document size."},
    cMessage{1155, "Et halvside dokument kan ikek være mer enn EN side. Prøv å redusere størrelsen på dokumentet.",
             "Puolen arkin asiakirjassa voi olla vain yksi sivu. Yritä supistaa yhdellä sivulla.", // fi
             "Ett halvsidigt dokument kan inte vara mer än 1 sida. Försök minska dokumentstorleken.", // sv
             "A half-sheet document cannot be more than 1 page. Try to reduce the document size."},
    cMessage{1156, "Du må slette noe innhold for å redusere antall sider.",
             "Sinun on poistettava sisältöä, jotta sivumäärä pienenee.", // fi
             "Du måste ta bort innehåll för att minska antalet sidor.", // sv
             "You must delete content in order to reduce the number of pages."},
    cMessage{1157, "Hvit",
             "Valkoinen", // fi
             "Vit", // sv
             "White"},
    cMessage{1158, "Fiolett",
             "Violetti", // fi
             "Violett", // sv
             "Violet"},
    cMessage{1159, "Grønn",
             "Vihreä", // fi
             "Grön", // sv
             "Green"},
    cMessage{1160, "Rød",
             "Punainen", // fi
             "Röd", // sv
             "Red"},
    cMessage{1161, "Sort",
             "Musta", // fi
             "Svart", // sv
             "Black"},
    cMessage{1162, "Blå",
             "Sininen", // fi
             "Blå", // sv
             "Blue"},
    cMessage{1163, "Scarlet",
             "Helakanpunainen", // fi
             "Scharlakansröd", // sv
             "Scarlet"},
    cMessage{1164, "Ukjent...",
             "Tuntematon...", // fi
             "Okänd...", // sv
             "Unknown..."},
    cMessage{1165, "Dato: ",
             "Päivämäärä: ", // fi
             "Datum: ", // sv
             "Date: "},
    cMessage{1166, "Kl: ",
             "Aika: ", // fi
             "Tid: ", // sv
             "Time: "},
    cMessage{1167, "Gudstjeneste: ",
             "Jumalanpalvelus: ", // fi
             "Gudstjänst: ", // sv
             "Liturgy: "},
    cMessage{1168, "Kirke: ",
             "Kirkko: ", // fi
             "Kyrka: ", // sv
             "Location: "},
    cMessage{1169, "Dag: ",
             "Päivä: ", // fi
             "Dag: ", // sv
             "Day: "},
    cMessage{1170, "Liturgisk farge: ",
             "Liturginen väri: ", // fi
             "Liturgisk färg: ", // sv
             "Color of the Day: "},
    cMessage{1171, "Preken tekst: ",
             "Saarnateksti: ", // fi
             "Predikotext: ", // sv
             "Homily Text: "},
    cMessage{1172, "Tema: ",
             "Teema: ", // fi
             "Tema: ", // sv
             "Topic: "},
    cMessage{1173, "Analyserer dokumentet...",
             "Analysoidaan asiakirjaa...", // fi
             "Analyserar dokumentet...", // sv
             "Analyzing document..."},
    cMessage{1174, "Genererer dokument...",
             "Luodaan asiakirjaa...", // fi
             "Genererar dokument...", // sv
             "Generating document..."},
    cMessage{1175, "Skriver ut dokumentet...",
             "Tulostetaan asiakirjaa...", // fi
             "Skriver ut dokumentet...", // sv
             "Printing document..."},
    cMessage{1176, "Sorvand dokument.doc",
             "Sorvand -asiakirja.doc", // fi
             "Sorvand dokument.doc", // sv
             "Sorvand document.doc"},
    cMessage{1177, "Lagre endringer i dokumentet?",
             "Tallennetaanko asiakirjaan tehdyt muutokset?", // fi
             "Vill du spara ändringarna i dokumentet?", // sv
             "Save changes in your document?"},
    cMessage{1178, "Ingen  dokumenter finnes for denne gudstjenesten.",
             "Tälle jumalanpalvelukselle ei ole asiakirjoja.", // fi
             "Det finns inga dokument för den här gudstjänsten.", // sv
             "No Sorvand documents exist for this service."},
    cMessage{1179, "Åpne dokument",
             "Avaa asiakirja", // fi
             "Öppna dokument", // sv
             "Open document"},
    cMessage{1180, "&OK",
             "&OK", // fi
             "&OK", // sv
             "&OK"},
    cMessage{1181, "Av&bryt",
             "&Peruuta", // fi
             "&Avbryt", // sv
             "&Cancel"},
    cMessage{1182, "Ingen tidligere lagrede versjoner finnes for dette dokumentet.",
             "Tästä asiakirjasta ei ole aiemmin tallennettuja versioita.", // fi
             "Det finns inga tidigare sparade versioner av dokumentet.", // sv
             "No previous saved versions exists."},
    cMessage{1183, "Lagrede versjoner av dette dokumentet",
             "Nykyisen asiakirjan tallennetut versiot", // fi
             "Sparade versioner av aktuellt dokument", // sv
             "Saved versions of current document"},
    cMessage{1184, "Lagret:",
             "Tallennettu:", // fi
             "Sparad:", // sv
             "Saved:"},
    cMessage{1185, "Sikker du vil gjenopprette ",
             "Haluatko varmasti palauttaa ", // fi
             "Vill du verkligen återställa ", // sv
             "Sure you will restore "},
    cMessage{1186, " lagret ",
             " tallennettu ", // fi
             " sparad ", // sv
             " saved "},
    cMessage{1187, "Åpne dokument (dobbel-klikk for å åpne)",
             "Avaa asiakirja (avaa kaksoisnapsauttamalla)", // fi
             "Öppna dokument (dubbelklicka för att öppna)", // sv
             "Open document (Double-Click to open)"},
    cMessage{1188, "Finn notebilder...",
             "Etsi nuottikuvia...", // fi
             "Sök notbilder...", // sv
             "Find scores..."},
    cMessage{1189, "Fjern linjeskift i salmer som settes inn i dokumentet...",
             "Poista rivinvaihdot virsiteksteistä, kun ne lisätään asiakirjaan...", // fi
             "Ta bort radbrytningar i psalmtexter som infogas i dokumentet...", // sv
             "Remove linebreakes from song-texts when inserted into the document..."},
    cMessage{1190, "Fjern valgfrie ledd i klammer",
             "Poista valinnaiset osat asiakirjaa luotaessa", // fi
             "Ta bort valfria moment när dokumentet skapas", // sv
             "Remove optional items when document is generated"},
    cMessage{1200, "Slett dokument",
             "Poista asiakirja", // fi
             "Ta bort dokument", // sv
             "Delete document"},
    cMessage{1201, "Er du sikker du vil slette dokumentet '",
             "Haluatko varmasti poistaa asiakirjan '", // fi
             "Vill du verkligen ta bort dokumentet '", // sv
             "Are you sure you want to remove the document '"},
};

} // namespace

// Searches linearly from the start of the table and returns the first entry whose number matches.
// It does not rely on the table's ascending order, so an entry added anywhere is still found.
const cMessage* sorvand::findMessage(int number)
{
    // The loop binds by reference, so the address returned points into the static table and not to
    // a loop copy that ends with the iteration.
    for (const cMessage& message : kMessages) {
        if (message.number == number)
            return &message;
    }
    // This is reached for any number in a gap or outside the blocks, such as 1040 or 1105, so
    // callers must check for null before reading the texts.
    return nullptr;
}

std::span<const cMessage> sorvand::allMessages()
{
    // The std::array converts to a span over all its entries in written order, and that span stays
    // valid for the whole program run.
    return kMessages;
}
