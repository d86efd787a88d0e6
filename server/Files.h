#pragma once

// Where each item keeps what the archive generation and the demo database use: the
// attribute numbers of every file, in one place. docs/data-layouts.md describes them.
namespace server {

// FACTURORG: one invoice of a home-help provider, key = invoice number.
namespace facturorg {
inline constexpr long kCivilAide = 1;           // beneficiary file number (CIVILAIDE key)
inline constexpr long kNomPrenom = 2;           // "SURNAME First name", as printed and sorted
inline constexpr long kOrga = 3;                // paying fund (ORGPRISECHARGE key)
inline constexpr long kPeriode = 4;             // "yyyymm" of the month invoiced
inline constexpr long kAssociation = 5;         // provider (ASSOCIATION key)
inline constexpr long kActivite = 6;            // activity (ACTIVITES key)
inline constexpr long kAccord = 7;              // care plan (ACCORD key)
inline constexpr long kSecteur = 8;             // sector (SECTEUR key)
inline constexpr long kHeures = 9;              // hours done, in hundredths
inline constexpr long kBordereau = 10;          // empty until billed, then the statement's key
inline constexpr long kTauxHoraire = 11;        // hourly rate, in cents
inline constexpr long kMontantBrut = 12;        // gross amount, in cents
inline constexpr long kTauxParticipation = 13;  // beneficiary's share, hundredths of a percent
inline constexpr long kParticipation = 14;      // beneficiary's share, in cents
inline constexpr long kMontantNet = 15;         // paid by the fund: gross less share, in cents
// The care plan as it stood for the month invoiced: a plan revised later must not change
// what a statement of that month shows.
inline constexpr long kHeuresAccord = 16;  // hours granted a month, in hundredths
inline constexpr long kGirAccord = 17;     // dependence level "1" to "6"
}  // namespace facturorg

// ORGPRISECHARGE: a paying fund, key = fund code.
namespace orgprisecharge {
inline constexpr long kNom = 1;
inline constexpr long kAdresse = 2;  // one value per address line
inline constexpr long kCodePostal = 3;
inline constexpr long kVille = 4;
inline constexpr long kMode = 39;  // "M" or empty
}  // namespace orgprisecharge

// ASSOCIATION: a home-help provider, key = provider code.
namespace association {
inline constexpr long kNom = 1;
inline constexpr long kNomCourt = 2;  // what a statement's table prints
inline constexpr long kAdresse = 3;
inline constexpr long kCodePostal = 4;
inline constexpr long kVille = 5;
inline constexpr long kSecteur = 6;
}  // namespace association

// CIVILAIDE: a beneficiary, key = file number.
namespace civilaide {
inline constexpr long kNom = 1;
inline constexpr long kPrenom = 2;
inline constexpr long kCivilite = 3;
inline constexpr long kAdresse = 4;
inline constexpr long kCodePostal = 5;
inline constexpr long kVille = 6;
inline constexpr long kNaissance = 7;  // day number
inline constexpr long kOrga = 8;
inline constexpr long kSecteur = 9;
}  // namespace civilaide

// ACCORD: a care plan granted to a beneficiary, key = plan number.
namespace accord {
inline constexpr long kCivilAide = 1;
inline constexpr long kAssociation = 2;
inline constexpr long kActivite = 3;
inline constexpr long kHeuresMois = 4;  // hours granted a month, in hundredths
inline constexpr long kGir = 5;         // dependence level "1" to "6"
inline constexpr long kDebut = 6;       // day number
inline constexpr long kFin = 7;         // day number, empty while open
}  // namespace accord

// ACTIVITES: a kind of help, key = activity code.
namespace activites {
inline constexpr long kLibelle = 1;
inline constexpr long kTitre = 2;  // statement title; empty when the activity has none
}  // namespace activites

// SECTEUR: a part of the département, key = sector code.
namespace secteur {
inline constexpr long kLibelle = 1;
}  // namespace secteur

// TABLES: the département's texts, item kDepartement.
namespace tables {
inline constexpr const char* kDepartement = "DEPARTEMENT";
inline constexpr long kNom = 1;          // the statements' top line
inline constexpr long kService = 2;      // up to three lines under it, one value each
inline constexpr long kAdresse = 3;      // one value per line
inline constexpr long kVille = 4;        // where statements are signed
inline constexpr long kSignataires = 5;  // the two titles beside "Fait à ..."
inline constexpr long kVisas = 6;        // the five cells of the second signature row
inline constexpr long kMention1 = 7;     // optional lines under the signatures
inline constexpr long kMention2 = 8;
inline constexpr long kEntite = 9;  // the entity code the statements are made for
}  // namespace tables

// NUMEROFACT: statement numbering, item kBordereau.
namespace numerofact {
inline constexpr const char* kBordereau = "BORDEREAU";
inline constexpr long kDernier = 1;  // the last number given
}  // namespace numerofact

// CONSTANTESPAIE: item "1", attribute 9 = the franc-to-euro changeover day (day number).
namespace constantespaie {
inline constexpr const char* kItem = "1";
inline constexpr long kBasculeEuro = 9;
}  // namespace constantespaie

// TEMPO: the login's work items, named in data/WorkItems.h.

// DOCUMENTS: each archival document delivered (a first printing's or a reprint's), key = the
// SHA-256 of its bytes in lower-case hexadecimal, so that a copy received by a fund can be
// recognised byte for byte, and one that differs told where.
namespace documents {
inline constexpr const char* kFile = "DOCUMENTS";
inline constexpr long kBordereaux =
    1;                              // the statements it holds (ARCHIVEBORDCAISSE keys), in order
inline constexpr long kOctets = 2;  // its size in bytes
inline constexpr long kNorme = 3;   // the archival standard it claims: "PDF/A-2u"
// The SHA-256 of each of its parts: the pages' content, the fonts, the metadata, and the
// structure that holds them (header, catalog, page tree, colour profile, cross-references).
inline constexpr long kContenu = 4;
inline constexpr long kPolices = 5;
inline constexpr long kMetadonnees = 6;
inline constexpr long kStructure = 7;
inline constexpr long kObjets = 8;  // the part of each object, object 1 first: c, f, m or s
}  // namespace documents

}  // namespace server
