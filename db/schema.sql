-- tarvik.mdb: the database the program arrives with.
--
-- Conventions kept by every table below:
--   * an autonumber key is INTEGER PRIMARY KEY AUTOINCREMENT, so the ID of a
--     deleted row is never handed out again (movement rows keep pointing at the
--     asset they were written for);
--   * Yes/No columns are BOOLEAN NOT NULL DEFAULT 0: an insert that does not name
--     them stores "no", and "where not IsClear" never drops a row for a Null.
--     The program writes both 1 and -1 for "yes", so they are tested by truth only;
--   * text is TEXT COLLATE NOCASE (equality, max() and ORDER BY ignore letter
--     case); a column with a fixed width refuses a longer text through its CHECK;
--   * money and other fractional numbers are REAL, whole numbers INTEGER;
--   * dates are DATETIME holding ISO text, 'yyyy-mm-dd' or 'yyyy-mm-dd hh:nn:ss';
--     '1900-01-01' stands for "no date".
-- The data layer takes each field's kind from the declared type, so only the type
-- names INTEGER, REAL, DATETIME, BOOLEAN and TEXT are used.
-- There are no foreign keys: deleting a category, department, employee or
-- dictionary entry leaves the IDs that refer to it in place (the joins are all
-- left joins and then show an empty name).


-- ---------------------------------------------------------------------------
-- Asset register
-- ---------------------------------------------------------------------------

-- One row per asset. ID must stay the first column: the code and bar-code
-- checks test the first field of "select * from Asset where ..." for Null.
-- Reference IDs hold 0 for "none chosen".
CREATE TABLE Asset (
    ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    zcCode           TEXT COLLATE NOCASE CHECK (length(zcCode) <= 50),
    zcBarCode        TEXT COLLATE NOCASE CHECK (length(zcBarCode) <= 50),
    zcName           TEXT COLLATE NOCASE CHECK (length(zcName) <= 50),
    zcGuiGe          TEXT COLLATE NOCASE CHECK (length(zcGuiGe) <= 50),
    zcBornFactory    TEXT COLLATE NOCASE CHECK (length(zcBornFactory) <= 50),
    zcOutFactoryDate DATETIME,
    zcInZDate        DATETIME,
    zcUseYear        INTEGER DEFAULT 0,
    zcNetsalvage     REAL    DEFAULT 0,   -- residual-value rate in per cent (6 = 6 %)
    zcCanValue       REAL    DEFAULT 0,
    zcQuantity       REAL    DEFAULT 0,
    zcPrice          REAL    DEFAULT 0,
    zcAmount         REAL    DEFAULT 0,
    zcOldTypeID      INTEGER DEFAULT 0,   -- dictory entry of category 5 (39, 40, 41 are known to the run)
    zcUseDepID       INTEGER DEFAULT 0,   -- Dep.ID
    zcUsePersonID    INTEGER DEFAULT 0,   -- Employee.ID
    zcTypeID         INTEGER DEFAULT 0,   -- AssetType.ID
    zcSourceID       INTEGER DEFAULT 0,   -- dictory entry of category 1
    zcUseInfoID      INTEGER DEFAULT 0,   -- dictory entry of category 2
    zcSaveAddress    TEXT COLLATE NOCASE CHECK (length(zcSaveAddress) <= 100),
    zcJLUnitID       INTEGER DEFAULT 0,   -- dictory entry of category 3
    zcMemo           TEXT COLLATE NOCASE CHECK (length(zcMemo) <= 50),
    Maker            TEXT COLLATE NOCASE CHECK (length(Maker) <= 50),   -- InSys.FCode of the operator
    MakeTime         DATETIME,            -- the entry date given when the asset was added
    IsClear          BOOLEAN NOT NULL DEFAULT 0,
    zcYiZheJiu       REAL    DEFAULT 0    -- depreciation accumulated before entry into the books
);
CREATE INDEX ixAsset_zcCode     ON Asset (zcCode);
CREATE INDEX ixAsset_zcBarCode  ON Asset (zcBarCode);
CREATE INDEX ixAsset_zcTypeID   ON Asset (zcTypeID);
CREATE INDEX ixAsset_zcUseDepID ON Asset (zcUseDepID);

-- Sub-assets (accessories, parts), tied to the owning asset by its code.
-- zcID is never written and stays Null.
CREATE TABLE attachAsset (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    zcID     INTEGER,
    zcCode   TEXT COLLATE NOCASE CHECK (length(zcCode) <= 50),
    Name     TEXT COLLATE NOCASE CHECK (length(Name) <= 50),
    GuiGe    TEXT COLLATE NOCASE CHECK (length(GuiGe) <= 50),
    Quantity REAL,
    Price    REAL,
    remark   TEXT COLLATE NOCASE CHECK (length(remark) <= 200)
);
CREATE INDEX ixattachAsset_zcCode ON attachAsset (zcCode);

-- One row per picture file: <program folder>\<ImgPath>\<ImgName>,
-- ImgPath being "Images\" followed by the asset code.
CREATE TABLE zcImage (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    zcCode  TEXT COLLATE NOCASE CHECK (length(zcCode) <= 50),
    Ext     TEXT COLLATE NOCASE CHECK (length(Ext) <= 50),
    ImgName TEXT COLLATE NOCASE CHECK (length(ImgName) <= 50),
    ImgPath TEXT COLLATE NOCASE CHECK (length(ImgPath) <= 57)  -- "Images\" and a code of 50
);
CREATE INDEX ixzcImage_zcCode ON zcImage (zcCode);

-- The asset columns that batch modification offers. Tag is the editor kind:
-- edtDate, edtChar, edtFloat, edtLookUp, edtCombox or edtOnlyChar; a row with an
-- empty Tag is not offered.
CREATE TABLE BatchAssetModify (
    FieldName TEXT COLLATE NOCASE CHECK (length(FieldName) <= 50),
    Caption   TEXT COLLATE NOCASE CHECK (length(Caption) <= 50),
    Tag       TEXT COLLATE NOCASE CHECK (length(Tag) <= 50)
);


-- ---------------------------------------------------------------------------
-- Basic data
-- ---------------------------------------------------------------------------

-- Dictionary categories, fixed: 1 asset source, 2 usage status, 3 unit of
-- measure, 4 disposal method, 5 depreciation method. Not an autonumber.
CREATE TABLE Category (
    ID           INTEGER PRIMARY KEY,
    CategoryName TEXT COLLATE NOCASE,
    Sort         INTEGER
);

-- Dictionary entries. IsSys entries cannot be deleted from the dictionary form.
-- sort is not used by the program.
CREATE TABLE dictory (
    ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    Caption    TEXT COLLATE NOCASE CHECK (length(Caption) <= 50),
    CategoryID INTEGER,
    sort       TEXT COLLATE NOCASE CHECK (length(sort) <= 50),
    IsSys      BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX ixdictory_CategoryID ON dictory (CategoryID);

-- Asset categories, a tree through PID; row 1 (PID 0) is the root of all.
CREATE TABLE AssetType (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    PID     INTEGER DEFAULT 0,
    Caption TEXT COLLATE NOCASE
);
CREATE INDEX ixAssetType_PID ON AssetType (PID);

-- Departments, a tree through PID; row 1 (PID 0) is the organisation itself.
CREATE TABLE Dep (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    PID     INTEGER DEFAULT 0,
    Caption TEXT COLLATE NOCASE
);
CREATE INDEX ixDep_PID ON Dep (PID);

CREATE TABLE Employee (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    DepID   INTEGER DEFAULT 0,
    EmpName TEXT COLLATE NOCASE CHECK (length(EmpName) <= 50),
    Sex     TEXT COLLATE NOCASE CHECK (length(Sex) <= 50),
    Age     TEXT COLLATE NOCASE CHECK (length(Age) <= 50),
    Tel     TEXT COLLATE NOCASE CHECK (length(Tel) <= 50),
    Address TEXT COLLATE NOCASE CHECK (length(Address) <= 50),
    Leave   BOOLEAN NOT NULL DEFAULT 0,   -- has left; still listed and still pickable
    ReMark  TEXT COLLATE NOCASE CHECK (length(ReMark) <= 50)
);
CREATE INDEX ixEmployee_DepID ON Employee (DepID);

-- The organisation record: at most one row, replaced whole when saved.
CREATE TABLE Company (
    Name      TEXT COLLATE NOCASE,
    Address   TEXT COLLATE NOCASE,
    Email     TEXT COLLATE NOCASE,
    LXPerson  TEXT COLLATE NOCASE,
    LawPerson TEXT COLLATE NOCASE,
    Tel       TEXT COLLATE NOCASE,
    Fax       TEXT COLLATE NOCASE,
    QQ        TEXT COLLATE NOCASE,
    MSN       TEXT COLLATE NOCASE,
    Remark    TEXT COLLATE NOCASE
);


-- ---------------------------------------------------------------------------
-- Movements
-- ---------------------------------------------------------------------------

-- Transfers. The two place columns take what Asset.zcSaveAddress takes, so a
-- new place that the asset could not hold is refused before anything is written.
CREATE TABLE MoveAsset (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    zcID           INTEGER,
    zcDepID        INTEGER DEFAULT 0,
    zcAddress      TEXT COLLATE NOCASE CHECK (length(zcAddress) <= 100),
    zcUsePersonID  INTEGER DEFAULT 0,
    NowDepID       INTEGER DEFAULT 0,
    NowAddress     TEXT COLLATE NOCASE CHECK (length(NowAddress) <= 100),
    NowUsePersonID INTEGER DEFAULT 0,
    MovePerson     TEXT COLLATE NOCASE,
    MovePZRen      TEXT COLLATE NOCASE,
    MoveDate       DATETIME,
    Remark         TEXT COLLATE NOCASE
);
CREATE INDEX ixMoveAsset_zcID ON MoveAsset (zcID);

-- Disposals. ClearTypeID is a dictory entry of category 4.
CREATE TABLE ClearAsset (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    zcID          INTEGER,
    ClearTypeID   INTEGER DEFAULT 0,
    ClearPersonID INTEGER DEFAULT 0,
    PZR           TEXT COLLATE NOCASE CHECK (length(PZR) <= 50),
    ClearDate     DATETIME,
    Remark        TEXT COLLATE NOCASE CHECK (length(Remark) <= 50)
);
CREATE INDEX ixClearAsset_zcID ON ClearAsset (zcID);

-- Repairs.
CREATE TABLE wxAsset (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    zcID        INTEGER,
    baoDate     DATETIME,
    baoPersonID INTEGER DEFAULT 0,
    wxReason    TEXT COLLATE NOCASE,
    wxResult    TEXT COLLATE NOCASE,
    wxFee       REAL DEFAULT 0,
    wxDate      DATETIME,
    PZR         TEXT COLLATE NOCASE,
    Remark      TEXT COLLATE NOCASE
);
CREATE INDEX ixwxAsset_zcID ON wxAsset (zcID);

-- Loans. BackDate is the planned return date; the actual one is in BackAsset.
-- IsBack is set by the return; a new loan is open.
CREATE TABLE LendAsset (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    zcID           INTEGER,
    LendPersonID   INTEGER DEFAULT 0,
    BorrowPersonID INTEGER DEFAULT 0,
    borrowDepID    INTEGER DEFAULT 0,
    LendDate       DATETIME,
    BackDate       DATETIME,
    LendQuantity   REAL DEFAULT 0,
    PZR            TEXT COLLATE NOCASE CHECK (length(PZR) <= 50),
    Remark         TEXT COLLATE NOCASE CHECK (length(Remark) <= 100),
    IsBack         BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX ixLendAsset_zcID ON LendAsset (zcID);

-- Returns of loans. LendID is LendAsset.ID; BackDate is the actual return date.
CREATE TABLE BackAsset (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    zcID        INTEGER,
    LendID      INTEGER,
    BackDate    DATETIME,
    JingShouren INTEGER DEFAULT 0,
    Remark      TEXT COLLATE NOCASE CHECK (length(Remark) <= 50)
);
CREATE INDEX ixBackAsset_zcID ON BackAsset (zcID);

-- Every loan, returned or not, with the asset's facts and the names behind
-- its IDs; the returned-assets history joins its returns to this by the loan's ID.
-- Same columns, names and order as the open-loan history's result.
CREATE VIEW SearchAssetLend AS
SELECT a.ID, a.zcID, a.LendPersonID, a.BorrowPersonID, a.borrowDepID,
       a.LendDate, a.BackDate, a.LendQuantity, a.PZR, a.Remark, a.IsBack,
       b.zcCode, b.zcName, b.zcGuiGe, b.zcBornFactory, b.zcUseDepID,
       c.Caption AS UseDepName,
       e.EmpName AS LendPersonName,
       f.EmpName AS BorrowPersonName,
       g.Caption AS BorrowDepName,
       b.zcUseInfoID,
       h.Caption AS UserInfoName
FROM LendAsset AS a
     LEFT JOIN Asset    AS b ON a.zcID = b.ID
     LEFT JOIN Dep      AS c ON b.zcUseDepID = c.ID
     LEFT JOIN Employee AS e ON a.LendPersonID = e.ID
     LEFT JOIN Employee AS f ON a.BorrowPersonID = f.ID
     LEFT JOIN Dep      AS g ON a.borrowDepID = g.ID
     LEFT JOIN dictory  AS h ON b.zcUseInfoID = h.ID;


-- ---------------------------------------------------------------------------
-- Depreciation
-- ---------------------------------------------------------------------------

-- Scratch rows of the last monthly depreciation run, one per asset, keyed by a
-- braced GUID. Columns the run does not write stay Null (zcSaveAddress is an
-- integer here and is never filled).
CREATE TABLE GetJTOld (
    ID               TEXT COLLATE NOCASE NOT NULL PRIMARY KEY CHECK (length(ID) <= 50),
    zcID             INTEGER,
    zcCode           TEXT COLLATE NOCASE CHECK (length(zcCode) <= 50),
    zcName           TEXT COLLATE NOCASE CHECK (length(zcName) <= 50),
    zcGuiGe          TEXT COLLATE NOCASE CHECK (length(zcGuiGe) <= 50),
    zcBornFactory    TEXT COLLATE NOCASE CHECK (length(zcBornFactory) <= 50),
    zcOutFactoryDate DATETIME,
    zcInZDate        DATETIME,
    zcUseYear        INTEGER,
    zcNetsalvage     REAL,
    zcCanValue       REAL,
    zcQuantity       REAL,
    zcPrice          REAL,
    zcAmount         REAL,
    zcOldTypeID      INTEGER,
    zcUseDepID       INTEGER,
    zcUsePersonID    INTEGER,
    zcTypeID         INTEGER,
    zcSourceID       INTEGER,
    zcUseInfoID      INTEGER,
    zcSaveAddress    INTEGER,
    zcJLUnitID       INTEGER,
    zcMemo           TEXT COLLATE NOCASE CHECK (length(zcMemo) <= 50),
    Maker            TEXT COLLATE NOCASE CHECK (length(Maker) <= 50),
    MakeTime         DATETIME,
    IsClear          BOOLEAN NOT NULL DEFAULT 0,
    CurrMonth        TEXT COLLATE NOCASE CHECK (length(CurrMonth) <= 50),
    CurrYear         TEXT COLLATE NOCASE CHECK (length(CurrYear) <= 50),
    ThisMonthMoney   REAL,
    LeiJiMoney       REAL,
    JingValue        REAL,
    YiZheJiu         REAL
);


-- ---------------------------------------------------------------------------
-- Queries and reports
-- ---------------------------------------------------------------------------

-- Report templates of the template list; Path is relative to the program folder.
CREATE TABLE Report (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    Code    TEXT COLLATE NOCASE,
    Caption TEXT COLLATE NOCASE,
    Path    TEXT COLLATE NOCASE,
    "Index" INTEGER DEFAULT 0
);

-- Query definitions: a tree through iParentId (0 at the top level, folders);
-- a leaf below the top level carries one SELECT in cSQL.
CREATE TABLE SearchMain (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    iParentId INTEGER DEFAULT 0,
    cDesc     TEXT COLLATE NOCASE,
    cSQL      TEXT COLLATE NOCASE
);

-- Filter parameters of a query definition (iMainId = SearchMain.id).
-- cParamName is alias.column (a.zcName); cComType is TcxTextEdit,
-- TcxImageComboBox or TcxDateEdit; cSQL gives a combo row's choices.
CREATE TABLE SearchParam (
    Id         INTEGER PRIMARY KEY AUTOINCREMENT,
    iMainId    INTEGER,
    cParamDesc TEXT COLLATE NOCASE,
    cParamName TEXT COLLATE NOCASE,
    cComType   TEXT COLLATE NOCASE,
    cSQL       TEXT COLLATE NOCASE
);
CREATE INDEX ixSearchParam_iMainId ON SearchParam (iMainId);


-- ---------------------------------------------------------------------------
-- Administration
-- ---------------------------------------------------------------------------

-- Operators. Codes are unique; "01" is the administrator. FWord holds a salted PBKDF2 hash of
-- the password folded to upper case (see uPasswordHash), never the password itself.
CREATE TABLE InSys (
    FCode TEXT COLLATE NOCASE CHECK (length(FCode) <= 50),
    FName TEXT COLLATE NOCASE CHECK (length(FName) <= 50),
    FWord TEXT COLLATE NOCASE CHECK (length(FWord) <= 200)
);
CREATE UNIQUE INDEX uxInSys_FCode ON InSys (FCode);


-- The schema version: the number of the last upgrade step of the program (see uSchemaUpgrade),
-- so that a database made from this file needs none of them.
PRAGMA user_version = 3;
